// A monotonic clock read without the cost of the precise one: it moves in
// ticks of the system's timer (a few ms), for checks made at every step
// of a walk where a few ms more or less do not matter.
#pragma once

#include <time.h>

#include <chrono>

namespace xb {

struct CoarseClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<CoarseClock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
  }
};

}  // namespace xb
