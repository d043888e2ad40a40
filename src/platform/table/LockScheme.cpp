// Open-file-description locks with a waiting loop.
#include "platform/table/LockScheme.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace xb::locks {

namespace {

// Takes and releases byte-range locks through fcntl, owned by the open file description behind fd.
// describe() builds the request the other functions pass to the kernel. lockWaiting() polls
// tryLock() instead of blocking in fcntl, which is how it can keep to a timeout.
struct flock describe(uint64_t offset, uint64_t length, short type) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(offset);
  fl.l_len = off_t(length);
  // The open-file-description commands fail with EINVAL unless l_pid is zero.
  fl.l_pid = 0;
  return fl;
}

}  // namespace

bool tryLock(int fd, uint64_t offset, uint64_t length, Kind kind) {
  struct flock fl = describe(offset, length, kind == Kind::Shared ? F_RDLCK : F_WRLCK);
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    // Only an interrupted call is repeated; a conflict and any other error both come back as
    // false.
    if (errno != EINTR) return false;
  }
  return true;
}

bool lockWaiting(int fd, uint64_t offset, uint64_t length, Kind kind,
                 std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    // Tried before the clock is read, so a zero timeout still gets one attempt.
    if (tryLock(fd, offset, length, kind)) return true;
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // Pauses run 1, 2, 4 up to 32, then 50 ms, cut to the time left.
    std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

void unlock(int fd, uint64_t offset, uint64_t length) {
  struct flock fl = describe(offset, length, F_UNLCK);
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
  }
}

bool heldByOther(int fd, uint64_t offset, uint64_t length, Kind kind) {
  struct flock fl = describe(offset, length, kind == Kind::Shared ? F_RDLCK : F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  // The kernel overwrites fl with a conflicting lock, or sets l_type to F_UNLCK when there is
  // none.
  return fl.l_type != F_UNLCK;
}

}  // namespace xb::locks
