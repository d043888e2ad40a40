// POSIX file access for the table engine.
#include "platform/table/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/table/FileAio.h"

namespace xb {

namespace {

// A file the system lets this process read but not write.
bool writingDenied(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// Not owned: setFileLayerWatch() only stores the pointer, so whoever installs a watch keeps it
// alive until it is replaced or cleared.
FileLayerWatch* gWatch = nullptr;
std::atomic<uint64_t> gDiskWaits{0};
std::atomic<uint64_t> gFilesFlushed{0};

// One wait may cover several files: three files flushed in one batch add 1 and 3, the same three
// flushed one by one add 3 and 3. Relaxed order is enough, as the counters are tallies and guard
// no other data.
void countWait(uint64_t files) {
  gDiskWaits.fetch_add(1, std::memory_order_relaxed);
  gFilesFlushed.fetch_add(files, std::memory_order_relaxed);
}

// lstat() looks at the name itself, so a link whose target is missing counts as taken too.
bool nameTaken(const std::filesystem::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The folder a file lies in, held by a descriptor: the file is opened and
// made relative to it, never by a path checked a moment earlier.
class Folder {
 public:
  explicit Folder(const std::filesystem::path& file) {
    // A bare name such as "A.DBF" has an empty parent, which open() would refuse; it means the
    // current folder.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    // O_PATH is enough for openat(), unlinkat() and fstat(), and needs no read permission on the
    // folder. On failure fd_ is -1 and openAs() turns errno into the message.
    fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

Status leadsOutOfFolder(const std::filesystem::path& path) {
  return Status::error(
      StatusCode::IoError,
      QStringLiteral("자료 폴더 밖의 파일과 이어진 파일은 열지 않습니다: %1").arg(shownName(path)));
}

// Whether the opened file `fd` is the folder's own: a regular file on the
// folder's disk. A device or a file of another disk would carry the
// engine's writes out of it. (A second name is no sign of that: a backup
// keeps one of each table; the table server looks for names elsewhere.)
Status checkOpened(int fd, int folder, const std::filesystem::path& path) {
  struct stat st, dir;
  // Asked of the descriptors, not of the path, so the file checked is the very file that will be
  // used, even if the name is changed meanwhile.
  if (::fstat(fd, &st) != 0 || ::fstat(folder, &dir) != 0) return ioError(path, errno);
  if (!S_ISREG(st.st_mode) || st.st_dev != dir.st_dev) return leadsOutOfFolder(path);
  return Status::ok();
}

// Opens `name` of `folder` empty with `flags`: a file made new where
// nothing stands; a file of the folder's own (one name) emptied in place as
// before; anything else standing there (a link, a second name of a file
// elsewhere) removed and a file made new, never written through. -1 with
// errno on failure.
int makeEmpty(int folder, const std::string& name, int flags) {
  // O_CREAT with O_EXCL fails with EEXIST on whatever holds the name, a link included, so this
  // open can only give a file just made.
  const int made = flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(folder, name.c_str(), made, 0644);
  if (fd >= 0 || errno != EEXIST) return fd;
  // Without O_TRUNC, since the file must be looked at before it is emptied. O_NONBLOCK keeps the
  // open from waiting should a device stand at the name.
  fd = ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  // With a second link, emptying in place would also empty the file seen under the other name;
  // such a file only loses this name below.
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
    // F_SETFL with 0 takes O_NONBLOCK off again; the access mode is not changed by it.
    if (::ftruncate(fd, 0) == 0 && ::fcntl(fd, F_SETFL, 0) == 0) return fd;
    // close() may overwrite errno, which the caller reads to tell why.
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  if (fd >= 0) ::close(fd);
  // Also reached when the second open failed, as it does with ELOOP on a link. ENOENT means the
  // name has gone in the meantime, which is just what is wanted.
  if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) return -1;
  // Still exclusive: if something takes the name after the removal, this fails with EEXIST and
  // does not open it.
  return ::openat(folder, name.c_str(), made, 0644);
}

}  // namespace

FileHandle::~FileHandle() { close(); }

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(other.fd_), readOnly_(other.readOnly_), path_(std::move(other.path_)),
      inode_(other.inode_) {
  // The moved-from handle must give up the descriptor, or its destructor would close the file
  // under the new owner.
  other.fd_ = -1;
  other.inode_ = 0;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Moving a handle onto itself would otherwise close its own descriptor before taking it over.
  if (this != &other) {
    close();
    fd_ = other.fd_;
    readOnly_ = other.readOnly_;
    path_ = std::move(other.path_);
    inode_ = other.inode_;
    other.fd_ = -1;
    other.inode_ = 0;
  }
  return *this;
}

// Every open by file name comes through here: the folder first, then the file relative to it, then
// the fallback to reading, then the check of what was opened. `out` is replaced only after all of
// this succeeded, so on failure it keeps the file it had.
Status FileHandle::openAs(const std::filesystem::path& path, int flags, bool orReading,
                          FileHandle* out) {
  bool reading = (flags & O_ACCMODE) == O_RDONLY;
  const std::string name = path.filename().string();
  const Folder folder(path);
  if (folder.fd() < 0) {
    return errno == ENOENT
               ? Status::error(StatusCode::NotFound,
                               QStringLiteral("파일이 없습니다: %1").arg(shownName(path)))
               : ioError(path, errno);
  }
  int fd = -1;
  // Tested before O_CREAT, because createNew() passes both flags and must never empty or remove
  // what is there.
  if (flags & O_EXCL) {
    // A file made new is every user's to write, as the umask allows.
    fd = ::openat(folder.fd(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
  } else if (flags & O_CREAT) {
    // Both flags are taken out because makeEmpty() creates and empties by itself; with O_TRUNC its
    // second open would empty a file before its link count is known.
    fd = makeEmpty(folder.fd(), name, flags & ~(O_CREAT | O_TRUNC));
  } else {
    fd = ::openat(folder.fd(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  }
  // errno still comes from the open above. Only a denied write is tried again; a missing file or a
  // link fails at once.
  if (fd < 0 && orReading && !reading && writingDenied(errno)) {
    reading = true;
    fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) {
    if (errno == ENOENT) {
      return Status::error(StatusCode::NotFound,
                           QStringLiteral("파일이 없습니다: %1").arg(shownName(path)));
    }
    // ELOOP is how O_NOFOLLOW reports a link at the name.
    return errno == ELOOP ? leadsOutOfFolder(path) : ioError(path, errno);
  }
  if (Status checked = checkOpened(fd, folder.fd(), path); !checked) {
    ::close(fd);
    return checked;
  }
  // close() also forgets the cached inode, which belonged to the file held before.
  out->close();
  out->fd_ = fd;
  out->readOnly_ = reading;
  out->path_ = path;
  return Status::ok();
}

Status FileHandle::open(const std::filesystem::path& path, bool create, FileHandle* out) {
  // Must be asked before opening, since afterwards the name exists in either case. It decides
  // whether the watch hears of a truncation to 0 or of a new name.
  const bool existed = gWatch && create && nameTaken(path);
  Status s = openAs(path, O_RDWR | (create ? O_CREAT | O_TRUNC : 0), false, out);
  if (s && gWatch && create) {
    if (existed) {
      gWatch->truncating(*out, 0);
    } else {
      gWatch->made(path);
    }
  }
  return s;
}

Status FileHandle::createNew(const std::filesystem::path& path, FileHandle* out) {
  Status s = openAs(path, O_RDWR | O_CREAT | O_EXCL, false, out);
  if (s && gWatch) gWatch->made(path);
  return s;
}

Status FileHandle::openExisting(const std::filesystem::path& path, bool readOnly,
                                FileHandle* out) {
  return openAs(path, readOnly ? O_RDONLY : O_RDWR, true, out);
}

Status FileHandle::createScratch(const std::filesystem::path& folder, FileHandle* out) {
  // O_EXCL together with O_TMPFILE forbids giving the file a name later.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  // Other errors can mean that the filesystem knows no unnamed files, so a named one is tried. In
  // a folder that is missing, closed to us or read-only, that would fail as well.
  if (fd < 0 && errno != ENOENT && errno != EACCES && errno != EROFS) {
    std::string name = (folder / "pelmor-XXXXXX").string();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    // The data stays reachable through the descriptor until it is closed; only the name goes.
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) return ioError(folder, errno);
  out->close();
  out->fd_ = fd;
  out->readOnly_ = false;
  // The file has no name of its own, so its error messages name the folder.
  out->path_ = folder;
  return Status::ok();
}

void FileHandle::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  inode_ = 0;
}

Status FileHandle::readSome(uint64_t offset, size_t n, char* out, size_t* got) const {
  size_t done = 0;
  // pread() may return less than asked, so reading goes on from where it stopped until n bytes are
  // there or the file ends. On failure `got` is not set.
  while (done < n) {
    ssize_t r = ::pread(fd_, out + done, n - done, off_t(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return ioError(path_, errno);
    }
    if (r == 0) break;
    done += size_t(r);
  }
  *got = done;
  return Status::ok();
}

Status FileHandle::readAt(uint64_t offset, size_t n, char* out) const {
  size_t got = 0;
  Status s = readSome(offset, n, out, &got);
  if (!s) return s;
  // A short read is no I/O error to the system, but here it means the file ends too early: 512
  // bytes asked 100 before the end give 100, hence Corrupt.
  return got == n ? Status::ok() : corruptFile(path_);
}

Status FileHandle::writeAt(uint64_t offset, std::string_view bytes) const {
  // Told before the write, and the write is still made: a watch replaces only the flushes.
  if (gWatch) gWatch->writing(*this, offset, bytes);
  size_t done = 0;
  while (done < bytes.size()) {
    // A partial write goes on with the rest: if 1000 of 4096 bytes were taken, the next call
    // writes 3096 at offset + 1000.
    ssize_t r = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return ioError(path_, errno);
    }
    done += size_t(r);
  }
  return Status::ok();
}

Status FileHandle::size(uint64_t* out) const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return ioError(path_, errno);
  *out = uint64_t(st.st_size);
  return Status::ok();
}

Status FileHandle::truncate(uint64_t size) const {
  if (gWatch) gWatch->truncating(*this, size);
  if (::ftruncate(fd_, off_t(size)) != 0) return ioError(path_, errno);
  return Status::ok();
}

DiskWaits diskWaits() { return {gDiskWaits.load(), gFilesFlushed.load()}; }

Status FileHandle::sync() const {
  // With a watch nothing is flushed or counted.
  if (gWatch) {
    gWatch->syncing(*this);
    return Status::ok();
  }
  countWait(1);
  // fdatasync() flushes the data and the length needed to read it back, but may leave out such
  // things as the time of change.
  if (::fdatasync(fd_) != 0) return ioError(path_, errno);
  return Status::ok();
}

Status FileHandle::syncTogether(const std::vector<const FileHandle*>& files) {
  if (gWatch) {
    gWatch->syncingTogether(files);
    return Status::ok();
  }
  const long n = long(files.size());
  // A single file gains nothing from a batch, and more than kBatch blocks would overrun the arrays
  // in aio::run().
  if (n > 1 && n <= aio::kBatch) {
    std::vector<iocb> blocks(files.size());
    std::vector<int64_t> results(files.size(), 0);
    for (long i = 0; i < n; ++i) {
      std::memset(&blocks[size_t(i)], 0, sizeof(iocb));
      blocks[size_t(i)].aio_fildes = uint32_t(files[size_t(i)]->fd_);
      blocks[size_t(i)].aio_lio_opcode = IOCB_CMD_FDSYNC;
    }
    // False also when only some flushes were submitted; the loop below then asks for every file
    // again, those included.
    if (aio::run(blocks.data(), n, results.data())) {
      countWait(uint64_t(n));
      for (long i = 0; i < n; ++i) {
        // AIO gives an error as a negative errno, so -5 is reported as errno 5. Going through the
        // files in order makes the first failed one the one named.
        if (results[size_t(i)] != 0) return ioError(files[size_t(i)]->path_, int(-results[size_t(i)]));
      }
      return Status::ok();
    }
  }
  // One after another where the kernel groups no flushes.
  for (const FileHandle* f : files) {
    // sync() does its own counting, so nothing is added here.
    if (Status s = f->sync(); !s) return s;
  }
  return Status::ok();
}

uint64_t FileHandle::inode() const {
  // 0 stands for "not asked yet", so a failed fstat() is not remembered and the next call tries
  // again.
  if (inode_ != 0) return inode_;
  struct stat st;
  if (::fstat(fd_, &st) != 0) return 0;
  inode_ = uint64_t(st.st_ino);
  return inode_;
}

QString shownName(const std::filesystem::path& path) {
  return cp949::fileNameText(path.filename().string());
}

Status namingFile(Status s, const std::filesystem::path& path) {
  if (s.isOk()) return s;  // every positioning call passes here
  // The dot belongs to the search: for CUST.DBF it looks for "CUST.", so a message that already
  // names CUST.SMT stays as it is, while one that merely contains "CUST" gets the name added.
  QString stem = cp949::fileNameText(path.stem().string()) + QLatin1Char('.');
  if (s.isOk() || path.empty() || s.message().contains(stem, Qt::CaseInsensitive)) return s;
  // The status code is kept, so callers that branch on it see no difference.
  return Status::error(s.code(), QStringLiteral("%1 (%2)").arg(s.message(), shownName(path)));
}

Status ioError(const std::filesystem::path& path, int err) {
  return Status::error(StatusCode::IoError,
                       QStringLiteral("파일을 읽거나 쓸 수 없습니다: %1 (%2)")
                           .arg(shownName(path), fileErrorReason(err)));
}

Status corruptFile(const std::filesystem::path& path) {
  return Status::error(StatusCode::Corrupt,
                       QStringLiteral("파일이 손상되었습니다: %1").arg(shownName(path)));
}

void setFileLayerWatch(FileLayerWatch* watch) { gWatch = watch; }
bool fileLayerWatched() { return gWatch != nullptr; }

Status renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (gWatch) gWatch->renaming(from, to);
  // Only the name is made lasting here. The bytes of `from` need their own sync() beforehand, or a
  // crash could leave the new name on incomplete content.
  if (::rename(from.c_str(), to.c_str()) != 0) return ioError(to, errno);
  std::filesystem::path folder = to.parent_path();
  // A failure from here on comes after the rename: `to` already names the new file, only its
  // lasting is in doubt.
  return syncFolder(folder.empty() ? "." : folder);
}

Status removeFile(const std::filesystem::path& path) {
  if (gWatch) gWatch->removing(path);
  // The folder is not flushed, so the removal may be undone by a power cut until syncFolder() is
  // called.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return ioError(path, errno);
  return Status::ok();
}

Status makeFolder(const std::filesystem::path& path, bool* made) {
  *made = ::mkdir(path.c_str(), 0777) == 0;
  if (!*made && errno != EEXIST) return ioError(path, errno);
  if (*made && gWatch) gWatch->made(path);
  return Status::ok();
}

bool removeEmptyFolder(const std::filesystem::path& path) {
  // Asked of the watch only once it will go: an unchanged folder is no change.
  if (::rmdir(path.c_str()) != 0) return false;
  if (gWatch) gWatch->removing(path);
  return true;
}

Status syncFolder(const std::filesystem::path& folder) {
  if (gWatch) {
    gWatch->syncingFolder(folder);
    return Status::ok();
  }
  // Opened for reading and not with O_PATH, because fsync() refuses an O_PATH descriptor.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return ioError(folder, errno);
  // A file system that cannot flush a folder (EINVAL) keeps its names its own way.
  countWait(1);
  const int synced = ::fsync(dir);
  // Kept before close(), which may change errno.
  const int err = errno;
  ::close(dir);
  return synced == 0 || err == EINVAL ? Status::ok() : ioError(folder, err);
}

std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
  // Nobody can place anything at the name beforehand: it cannot be guessed.
  std::filesystem::path t = path;
  // Added after the whole name, so A.DBF becomes A.DBF.tmp, the process id, a dash and a random
  // 64-bit number, in the same folder.
  t += ".tmp" + std::to_string(::getpid()) + "-" +
       std::to_string(QRandomGenerator::system()->generate64());
  return t;
}

std::filesystem::path siblingFile(const std::filesystem::path& path, std::string_view ext) {
  std::string own = path.extension().string();
  // The last character of the extension decides: ".dbf" and ".Dbf" give a lower-case result, while
  // ".DBF", an ending digit or no extension give upper case.
  bool lower = !own.empty() && std::islower(static_cast<unsigned char>(own.back()));
  std::string wanted = std::string(ext);
  for (char& c : wanted)
    c = char(lower ? std::tolower(static_cast<unsigned char>(c))
                   : std::toupper(static_cast<unsigned char>(c)));
  std::filesystem::path target = path;
  target.replace_extension(wanted);
  // An existing sibling spelt in another case is the one to use.
  std::error_code ec;
  // The folder is walked only when the exact name is missing, so an exact match wins over other
  // spellings.
  if (!std::filesystem::exists(target, ec)) {
    std::string stem = target.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(
             path.parent_path().empty() ? "." : path.parent_path(), ec)) {
      // `stem` holds the full file name here, extension included: with A.NSX missing, an existing
      // a.nsx is returned in the spelling it has on disk.
      if (cp949::equalsIgnoreCase(entry.path().filename().string(), stem)) return entry.path();
    }
  }
  // No sibling exists, so this is the name under which a caller can make one.
  return target;
}

}  // namespace xb
