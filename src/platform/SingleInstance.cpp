// Single-instance guard through an flock'ed file; see SingleInstance.h.
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// Takes an exclusive lock without waiting and holds it by keeping the descriptor open until
// destruction.
SingleInstanceGuard::SingleInstanceGuard(const std::string& name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/" + name + "-" +
                     std::to_string(::getuid()) + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Other lock failures leave both answers false. The error number is read before closing, which
    // could change it.
    anotherHolds_ = errno == EWOULDBLOCK;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (fd_ >= 0) ::close(fd_);
}
