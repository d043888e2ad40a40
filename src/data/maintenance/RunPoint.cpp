// The maintenance runs' test hook; see RunPoint.h.
#include "data/maintenance/RunPoint.h"

#include <atomic>

namespace data {

namespace {

std::atomic<RunPointHook> gHook{nullptr};

}  // namespace

void setRunPointHook(RunPointHook hook) { gHook = hook; }

void reachRunPoint(RunPoint point) {
  if (RunPointHook hook = gHook.load()) hook(point);
}

}  // namespace data
