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
};

// Installs `watcher` (nullptr: none) for the calling thread's lock waits and
// answers the one it replaces. The watcher must outlive its installation.
LockWaitWatcher* watchLockWaits(LockWaitWatcher* watcher);

}  // namespace xb
