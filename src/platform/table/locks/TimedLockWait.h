// One lock wait of the engine against one deadline: blocking fcntl waits
// (granted the moment the holder lets go), cut into slices by a timer so
// the deadline holds and the thread's LockWaitWatcher hears of a long wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/table/locks/LockScheme.h"
#include "platform/table/locks/LockWaitWatch.h"

namespace xb::locks {

class TimedLockWait {
 public:
  explicit TimedLockWait(std::chrono::milliseconds timeout);
  ~TimedLockWait();  // tells the watcher that the wait ended, if it was told it began
  TimedLockWait(const TimedLockWait&) = delete;
  TimedLockWait& operator=(const TimedLockWait&) = delete;

  // Takes the lock, waiting until the deadline; false when it passed or
  // the thread's watcher gave the wait up.
  bool until(int fd, uint64_t offset, uint64_t length, Kind kind);

 private:
  bool blockOneSlice(int fd, uint64_t offset, uint64_t length, Kind kind,
                     std::chrono::nanoseconds slice);

  LockWaitTelling telling_;
  std::chrono::steady_clock::time_point deadline_;
  timer_t timer_{};  // interrupts a blocking wait at the end of a slice
  bool hasTimer_ = false;
  bool timerFailed_ = false;
};

}  // namespace xb::locks
