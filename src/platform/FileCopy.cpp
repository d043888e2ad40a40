// Streamed file copies; see FileCopy.h.
#include "platform/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileError.h"

namespace fs = std::filesystem;
using xb::Status;
using xb::StatusCode;

namespace {

// Streams the source through one reused 4 MiB buffer into the target, then flushes it, sets its
// times and closes it. Guards close both descriptors on the way out. Once the target is open, a
// failed read, write, flush or close also deletes the partial copy before the error is returned.
constexpr size_t kCopyChunk = 4 << 20;

Status copyError(StatusCode code, const char* what, const fs::path& file, int error) {
  return Status::error(code, QString::fromUtf8(what) + QStringLiteral(": ") +
                                 QString::fromStdString(file.string()) + QStringLiteral("\r(") +
                                 fileErrorReason(error) + ')');
}

// Closes a descriptor when the copy leaves, whichever way.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Status copyFileBytes(const fs::path& from, const fs::path& to, const CopyProgress& progress) {
  Descriptor in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0)
    return copyError(errno == ENOENT ? StatusCode::NotFound : StatusCode::IoError,
                     "화일을 읽을 수 없습니다", from, errno);
  struct stat st;
  if (::fstat(in.fd, &st) != 0)
    return copyError(StatusCode::IoError, "화일을 읽을 수 없습니다", from, errno);
  // Opened only after the source was opened and measured: O_TRUNC empties an existing target, so a
  // missing source must fail before this line.
  Descriptor out{::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (out.fd < 0) return copyError(StatusCode::IoError, "화일을 만들 수 없습니다", to, errno);
  // The error number comes in by value, so closing and removing here cannot change it before the
  // message is built.
  auto failed = [&](const char* what, const fs::path& file, int error) {
    ::close(out.fd);
    out.fd = -1;
    std::error_code ec;
    fs::remove(to, ec);
    return copyError(StatusCode::IoError, what, file, error);
  };
  std::vector<char> buffer(kCopyChunk);
  uint64_t done = 0;
  auto total = static_cast<uint64_t>(st.st_size);
  for (;;) {
    ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed("화일을 읽을 수 없습니다", from, errno);
    if (n == 0) break;
    for (ssize_t put = 0; put < n;) {
      // A write may take less than asked: after 1 MiB of a 4 MiB chunk, the next starts at put = 1
      // MiB with 3 MiB left.
      ssize_t w = ::write(out.fd, buffer.data() + put, static_cast<size_t>(n - put));
      if (w < 0 && errno == EINTR) continue;
      // A write that returns 0 sets no errno, so it is reported as a full disk.
      if (w <= 0) return failed("화일을 쓸 수 없습니다", to, w < 0 ? errno : ENOSPC);
      put += w;
    }
    done += static_cast<uint64_t>(n);
    if (progress) progress(done, total);
  }
  if (::fsync(out.fd) != 0) return failed("화일을 쓸 수 없습니다", to, errno);
  // Set after the last write, since writing would move the modification time to now.
  timespec times[2] = {st.st_atim, st.st_mtim};
  ::futimens(out.fd, times);
  // Some file systems report a failed write only at close, so its result counts too.
  int closed = ::close(out.fd);
  out.fd = -1;
  if (closed != 0) {
    int error = errno;
    std::error_code ec;
    fs::remove(to, ec);
    return copyError(StatusCode::IoError, "화일을 쓸 수 없습니다", to, error);
  }
  return Status::ok();
}
