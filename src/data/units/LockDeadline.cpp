// One deadline for a series of engine lock calls.
#include "data/units/LockDeadline.h"

#include <algorithm>

#include "platform/table/Table.h"

namespace data {

xb::Status lockBy(LockClock::time_point deadline, const std::function<xb::Status()>& lockCall) {
  const std::chrono::milliseconds saved = xb::lockTimeout();
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - LockClock::now());
  xb::setLockTimeout(std::clamp(left, std::chrono::milliseconds(0), saved));
  xb::Status s = lockCall();
  xb::setLockTimeout(saved);
  return s;
}

}  // namespace data
