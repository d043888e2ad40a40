// Taking several engine locks against one deadline instead of one full
// time-out each, for the unit of work and the recovery of abandoned units.
#pragma once

#include <chrono>
#include <functional>

#include "platform/table/Status.h"

namespace data {

using LockClock = std::chrono::steady_clock;

// Runs `lockCall` (one engine lock call) with the engine's lock wait cut to
// what is left until `deadline` (one attempt when nothing is left), then
// puts the wait back. The engine's wait is a setting of the whole process:
// REQUIRES that no other thread takes table locks meanwhile (tables are
// used from the user-interface thread).
xb::Status lockBy(LockClock::time_point deadline, const std::function<xb::Status()>& lockCall);

}  // namespace data
