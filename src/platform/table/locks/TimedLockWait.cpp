// Blocking lock waits cut into slices by a per-thread timer signal.
#include "platform/table/locks/TimedLockWait.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/table/locks/LockWaitWatch.h"

namespace xb {

namespace {

thread_local LockWaitWatcher* tWatcher = nullptr;
thread_local bool tInsideWatcher = false;

}  // namespace

LockWaitWatcher* watchLockWaits(LockWaitWatcher* watcher) {
  LockWaitWatcher* old = tWatcher;
  tWatcher = watcher;
  return old;
}

LockWaitTelling::LockWaitTelling() : start_(std::chrono::steady_clock::now()) {}

LockWaitTelling::~LockWaitTelling() {
  if (told_ && tWatcher && !tInsideWatcher) {
    tInsideWatcher = true;
    tWatcher->waitEnded();
    tInsideWatcher = false;
  }
}

void LockWaitTelling::stillWaiting() {
  if (!tWatcher || tInsideWatcher) return;
  told_ = true;
  tInsideWatcher = true;
  tWatcher->stillWaiting(std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start_));
  tInsideWatcher = false;
}

bool LockWaitTelling::givingUp() const { return tWatcher && !tInsideWatcher && tWatcher->giveUp(); }

namespace locks {

namespace {

using WaitClock = std::chrono::steady_clock;

// How often a long wait wakes to look at its deadline and tell the watcher.
constexpr auto kSlice = std::chrono::milliseconds(100);

// The timer's signal only interrupts the blocking fcntl: its handler does
// nothing and it is installed without SA_RESTART.
int sliceSignal() { return SIGRTMIN + 5; }

void onSliceSignal(int) {}

// False when the signal is taken by something else in the program.
bool installSliceSignal() {
  static const bool ok = [] {
    struct sigaction current = {};
    if (sigaction(sliceSignal(), nullptr, &current) != 0) return false;
    if (current.sa_handler != SIG_DFL && current.sa_handler != onSliceSignal) return false;
    struct sigaction act = {};
    act.sa_handler = onSliceSignal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;
    return sigaction(sliceSignal(), &act, nullptr) == 0;
  }();
  return ok;
}

struct flock waitRange(uint64_t offset, uint64_t length, Kind kind) {
  struct flock fl = {};
  fl.l_type = kind == Kind::Shared ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(offset);
  fl.l_len = off_t(length);
  return fl;
}

}  // namespace

TimedLockWait::TimedLockWait(std::chrono::milliseconds timeout)
    : deadline_(WaitClock::now() + std::max(timeout, std::chrono::milliseconds(0))) {}

TimedLockWait::~TimedLockWait() {
  if (hasTimer_) timer_delete(timer_);
}

bool TimedLockWait::until(int fd, uint64_t offset, uint64_t length, Kind kind) {
  for (;;) {
    if (tryLock(fd, offset, length, kind)) return true;
    const auto now = WaitClock::now();
    if (now >= deadline_) return false;
    const auto slice = std::min<std::chrono::nanoseconds>(kSlice, deadline_ - now);
    if (blockOneSlice(fd, offset, length, kind, slice)) return true;
    telling_.stillWaiting();
    if (telling_.givingUp()) return false;
  }
}

bool TimedLockWait::blockOneSlice(int fd, uint64_t offset, uint64_t length, Kind kind,
                                  std::chrono::nanoseconds slice) {
  if (!hasTimer_ && !timerFailed_) {
    struct sigevent ev = {};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = sliceSignal();
    ev._sigev_un._tid = pid_t(syscall(SYS_gettid));
    hasTimer_ = installSliceSignal() && timer_create(CLOCK_MONOTONIC, &ev, &timer_) == 0;
    timerFailed_ = !hasTimer_;
  }
  if (!hasTimer_) {
    // No timer to cut a blocking wait short: look again now and then.
    std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(slice, std::chrono::milliseconds(2)));
    return false;
  }
  sigset_t only, saved;
  sigemptyset(&only);
  sigaddset(&only, sliceSignal());
  pthread_sigmask(SIG_UNBLOCK, &only, &saved);
  struct itimerspec arm = {};
  arm.it_value.tv_sec = time_t(slice.count() / 1000000000);
  arm.it_value.tv_nsec = long(slice.count() % 1000000000);
  if (arm.it_value.tv_sec == 0 && arm.it_value.tv_nsec == 0) arm.it_value.tv_nsec = 1;
  timer_settime(timer_, 0, &arm, nullptr);
  struct flock fl = waitRange(offset, length, kind);
  const bool granted = ::fcntl(fd, F_OFD_SETLKW, &fl) == 0;
  const int error = errno;
  const struct itimerspec disarm = {};
  timer_settime(timer_, 0, &disarm, nullptr);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  if (!granted && error != EINTR) {
    // A file system that cannot wait (or refuses this wait): look again later.
    std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(slice, std::chrono::milliseconds(2)));
  }
  return granted;
}

}  // namespace locks

}  // namespace xb
