// Progress of the engine's whole-table passes (pack, copy, tag builds, row
// walks) for a window that must keep repainting while one runs.
//
// A scope installs a callback for the calling thread; every chunk the
// engine reads on that thread while the scope lives reports how many rows
// of the pass are done. Passes run on worker threads report nothing.
// Scopes nest: the inner one reports until it ends.
#pragma once

#include <cstdint>
#include <functional>

namespace xb {

// `done` of `total` rows of the current pass (total > 0, done <= total).
using ScanProgressFn = std::function<void(uint32_t done, uint32_t total)>;

class ScanProgressScope {
 public:
  explicit ScanProgressScope(ScanProgressFn fn);
  ~ScanProgressScope();
  ScanProgressScope(const ScanProgressScope&) = delete;
  ScanProgressScope& operator=(const ScanProgressScope&) = delete;

 private:
  ScanProgressFn fn_;
  ScanProgressScope* outer_;
};

// Called by the engine's chunked reader after each chunk.
void reportScanProgress(uint32_t done, uint32_t total);

}  // namespace xb
