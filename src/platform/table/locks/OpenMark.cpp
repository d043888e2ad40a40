// Marks on the opens of a table's files (see OpenMark.h).
#include "platform/table/locks/OpenMark.h"

#include <sys/file.h>

#include <cerrno>

namespace xb::locks {

bool markOpen(int fd, Kind kind) {
  const int how = (kind == Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  while (::flock(fd, how) != 0) {
    if (errno == EINTR) continue;
    return errno != EWOULDBLOCK;
  }
  return true;
}

}  // namespace xb::locks
