// Making a unit's files durable once its commit point is behind it: the
// tables it wrote (their memo files when it wrote memos) and the UNDO
// folder its intent file left. A killed process loses nothing the system
// holds for it, so this is what a power cut of the folder's own machine
// needs: it runs after the unit let its locks go, so no other PC waits for
// the disk. A run of many units (closing a whole day) makes its files
// durable together through a FlushBatch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/table/Status.h"

namespace data {

struct DurableFile {
  std::filesystem::path dbf;
  bool memos = false;  // its memo file too
  bool operator==(const DurableFile&) const = default;
};

// Flushes `files` and `folder`, or leaves them to the batch at work in this
// process. Fails with the first I/O error.
xb::Status makeDurable(const std::vector<DurableFile>& files, const std::filesystem::path& folder);

// While one lives, makeDurable() of this process collects instead of
// flushing, every file once, and answers ok; every 200th unit has the
// system start writing them out without waiting. finish() (or the end,
// which drops a failure) flushes them and answers the first failure.
// Batches do not nest: an inner one leaves everything to the outer.
class FlushBatch {
 public:
  FlushBatch();
  ~FlushBatch();
  FlushBatch(const FlushBatch&) = delete;
  FlushBatch& operator=(const FlushBatch&) = delete;

  // Flushes what the units so far left; the batch goes on collecting.
  xb::Status finish();

 private:
  friend xb::Status makeDurable(const std::vector<DurableFile>&, const std::filesystem::path&);
  bool outer_ = false;
  int units_ = 0;
  std::vector<DurableFile> files_;
  std::vector<std::filesystem::path> folders_;
};

// How many flushes to disk the units of work of this process made (tables,
// memo files, folders): what the benchmarks report.
uint64_t unitFlushCount();
// Counts one flush.
void countUnitFlush();

}  // namespace data
