// Atomic whole-file replacement; see AtomicFile.h.
#include "platform/AtomicFile.h"

#include "platform/table/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         mode_t newMode) {
  std::string tmp = target.string() + ".tmp.XXXXXX";
  // Close-on-exec: a program started meanwhile must not keep it open.
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (ok && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0)
      ok = false;
    else {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  struct stat replaced {};
  const mode_t mode = ::stat(target.c_str(), &replaced) == 0 ? replaced.st_mode & 07777 : newMode;
  ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  // The rename commits, its folder flushed: a power cut keeps one of the two.
  if (ok) ok = bool(xb::renameFile(tmp, target));
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}
