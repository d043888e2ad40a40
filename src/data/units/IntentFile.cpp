// Making, locking, appending to and removing unit-of-work intent files.
#include "data/units/IntentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>

#include "platform/table/FileHandle.h"
#include "platform/table/locks/LockScheme.h"

namespace fs = std::filesystem;

namespace data {

namespace {

constexpr uint64_t kOwnerByte = 0;
constexpr uint64_t kRecoveryByte = 1;

// Host, process, a counter and the clock: unique among the PCs sharing the
// folder, and never reused by a process that later gets the same pid.
std::string uniqueName() {
  static std::atomic<unsigned> counter{0};
  char host[64] = {};
  ::gethostname(host, sizeof host - 1);
  std::string name;
  for (const char* p = host; *p; ++p) name.push_back(std::isalnum(uint8_t(*p)) ? *p : '_');
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + ".UOW";
}

xb::Status writeAll(int fd, const fs::path& path, uint64_t offset, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return xb::ioError(path, errno);
    done += size_t(n);
  }
  return xb::Status::ok();
}

}  // namespace

fs::path undoFolderOf(const fs::path& dataFolder) { return dataFolder / "UNDO"; }

void removeEmptyUndoFolder(const fs::path& dataFolder) {
  ::rmdir(undoFolderOf(dataFolder).c_str());
}

void flushFolder(const fs::path& folder) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

IntentFile::~IntentFile() { close(); }

void IntentFile::close() {
  if (fd_ >= 0) ::close(fd_);  // drops the lock
  fd_ = -1;
  size_ = 0;
}

bool IntentFile::lockAndCheck(const fs::path& file) {
  if (!xb::locks::tryLock(fd_, kOwnerByte, 1, xb::locks::Kind::Exclusive)) return false;
  return sameFile(file);
}

// Whoever held the lock before us may have removed the file meanwhile:
// then our descriptor names a file nobody will ever see again.
bool IntentFile::sameFile(const fs::path& file) const {
  struct stat byPath, byFd;
  return ::stat(file.c_str(), &byPath) == 0 && ::fstat(fd_, &byFd) == 0 &&
         byPath.st_ino == byFd.st_ino && byPath.st_dev == byFd.st_dev;
}

xb::Status IntentFile::create(const fs::path& dataFolder, const fs::path& savedTable) {
  close();
  const fs::path folder = undoFolderOf(dataFolder);
  // A unit finishing elsewhere may remove the empty folder between our
  // making it and our file: then we make it again.
  for (int attempt = 0;; ++attempt) {
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
      return xb::ioError(savedTable, errno);
    const fs::path file = folder / uniqueName();
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      if (errno != ENOENT || attempt == 10) return xb::ioError(savedTable, errno);
      continue;
    }
    // A recovery may take a file this young for an abandoned one and
    // remove it before we lock it: then we start over.
    if (!lockAndCheck(file)) {
      close();
      ::unlink(file.c_str());
      if (attempt == 10) return xb::ioError(savedTable, EAGAIN);
      continue;
    }
    path_ = file;
    savedTable_ = savedTable;
    break;
  }
  const std::string header = intent::encodeHeader();
  xb::Status s = writeAll(fd_, savedTable, 0, header);
  if (!s) {
    ::unlink(path_.c_str());
    close();
    return s;
  }
  size_ = header.size();
  return xb::Status::ok();
}

IntentFile::Claim IntentFile::claimForRecovery(const fs::path& file) {
  close();
  savedTable_.clear();
  fd_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) {
    close();
    return Claim::Live;
  }
  if (!xb::locks::tryLock(fd_, kRecoveryByte, 1, xb::locks::Kind::Exclusive)) {
    close();
    return Claim::Recovering;
  }
  if (!lockAndCheck(file)) {
    close();
    return Claim::Live;
  }
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    close();
    return Claim::Live;
  }
  path_ = file;
  size_ = uint64_t(st.st_size);
  return Claim::Abandoned;
}

xb::Status IntentFile::append(const intent::Record& record) {
  const std::string bytes = intent::encodeRecord(record);
  xb::Status s = writeAll(fd_, record.table, size_, bytes);
  if (s) size_ += bytes.size();
  return s;
}

xb::Status IntentFile::truncate(uint64_t size) {
  if (::ftruncate(fd_, off_t(size)) != 0) return xb::ioError(path_, errno);
  size_ = size;
  return xb::Status::ok();
}

xb::Status IntentFile::readAll(std::string* bytes) const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return xb::ioError(path_, errno);
  bytes->assign(size_t(st.st_size), '\0');
  size_t done = 0;
  while (done < bytes->size()) {
    ssize_t n = ::pread(fd_, bytes->data() + done, bytes->size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return xb::ioError(path_, errno);
    if (n == 0) break;
    done += size_t(n);
  }
  bytes->resize(done);
  return xb::Status::ok();
}

xb::Status IntentFile::remove() {
  // Gone already: a unit that lost its brand-new file to a recovery.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
    return xb::ioError(savedTable_.empty() ? path_ : savedTable_, errno);
  close();
  return xb::Status::ok();
}

void IntentFile::discard() {
  ::unlink(path_.c_str());
  close();
}

xb::Status IntentFile::setAside() {
  fs::path bad = path_;
  bad.replace_extension(".BAD");
  xb::Status s = xb::renameFile(path_, bad);
  close();
  return s;
}

}  // namespace data
