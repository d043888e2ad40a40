// Lets a window show that the engine is waiting for another PC's lock,
// instead of looking frozen until the lock time-out.
#pragma once

#include <chrono>

namespace xb {

// Told about the lock waits of the thread that installed it.
class LockWaitWatcher {
 public:
  virtual ~LockWaitWatcher() = default;
  // About every 100 ms while one wait goes on; `waited` is the time since
  // that wait began. Lock waits the watcher itself causes are not told.
  virtual void stillWaiting(std::chrono::milliseconds waited) = 0;
  // Once, when a wait that was told by stillWaiting() ends (granted or not).
  virtual void waitEnded() = 0;
  // Asked between the slices of a wait: true ends it at once, not granted,
  // as if its time-out had passed (a server stopping, or whose client left).
  virtual bool giveUp() { return false; }
};

// Installs `watcher` (nullptr: none) for the calling thread's lock waits and
// answers the one it replaces. The watcher must outlive its installation.
LockWaitWatcher* watchLockWaits(LockWaitWatcher* watcher);

// One wait the calling thread's watcher hears of: the engine's own lock
// waits, and a lock a table server waits for on this thread's behalf.
class LockWaitTelling {
 public:
  LockWaitTelling();   // the wait begins
  ~LockWaitTelling();  // waitEnded(), when stillWaiting() was told
  LockWaitTelling(const LockWaitTelling&) = delete;
  LockWaitTelling& operator=(const LockWaitTelling&) = delete;
  // Tells the watcher how long the wait has gone on.
  void stillWaiting();
  // Whether the watcher wants the wait ended now.
  bool givingUp() const;

 private:
  std::chrono::steady_clock::time_point start_;
  bool told_ = false;
};

}  // namespace xb
