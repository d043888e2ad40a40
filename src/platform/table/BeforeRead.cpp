// The hook run before reads.
#include "platform/table/BeforeRead.h"

#include <atomic>

namespace xb {

namespace {

// Runs the installed hook ahead of a table read, with a per-thread flag so that reads the hook
// itself makes return at once instead of recursing.
std::atomic<BeforeReadHook> gHook{nullptr};
thread_local bool tRunning = false;

}  // namespace

void setBeforeReadHook(BeforeReadHook hook) { gHook = hook; }

void beforeRead(const std::filesystem::path& dbf) {
  const BeforeReadHook hook = gHook.load(std::memory_order_relaxed);
  if (!hook || tRunning) return;
  tRunning = true;
  hook(dbf);
  tRunning = false;
}

}  // namespace xb
