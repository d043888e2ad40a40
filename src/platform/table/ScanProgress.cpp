// The calling thread's progress callback for whole-table passes.
#include "platform/table/ScanProgress.h"

#include <utility>

namespace xb {

namespace {
// Chains a thread's live scopes through outer_, so that ending one puts back the callback it had
// replaced.
thread_local ScanProgressScope* tCurrentScope = nullptr;
thread_local const ScanProgressFn* tCurrentFn = nullptr;
}  // namespace

ScanProgressScope::ScanProgressScope(ScanProgressFn fn)
    : fn_(std::move(fn)), outer_(tCurrentScope) {
  tCurrentScope = this;
  tCurrentFn = &fn_;
}

ScanProgressScope::~ScanProgressScope() {
  // Right only when scopes end innermost first, on the thread that made them.
  tCurrentScope = outer_;
  tCurrentFn = outer_ ? &outer_->fn_ : nullptr;
}

void reportScanProgress(uint32_t done, uint32_t total) {
  // Calling an empty std::function would throw, hence the second test.
  if (tCurrentFn && *tCurrentFn && total > 0) (*tCurrentFn)(done, total);
}

}  // namespace xb
