// The crash tests' kill switch: the unit of work's write-point hook armed to
// kill this process (a test's child) at the n-th write point it reaches.
#pragma once

#include <signal.h>

#include "data/units/UnitOfWork.h"

namespace writepointkill {
inline int target = 0;
inline int reached = 0;
inline void hook(data::UnitOfWork::WritePoint) {
  if (++reached == target) raise(SIGKILL);
}
}  // namespace writepointkill

// From now on every unit of work of this process counts its write points;
// the `n`th one kills the process with SIGKILL.
inline void killAtWritePoint(int n) {
  writepointkill::target = n;
  writepointkill::reached = 0;
  data::UnitOfWork::setWritePointHook(writepointkill::hook);
}
