// Making, locking, appending to and removing unit-of-work intent files.
#include "data/units/IntentFile.h"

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

// The office knows no intent files: a failure on one is told as the save
// of `table` failing.
xb::Status asTableError(xb::Status s, const fs::path& file, const fs::path& table) {
  if (s || table.empty()) return s;
  QString message = s.message();
  message.replace(xb::shownName(file), xb::shownName(table));
  return xb::namingFile(xb::Status::error(s.code(), message), table);
}

}  // namespace

fs::path undoFolderOf(const fs::path& dataFolder) { return dataFolder / "UNDO"; }

void removeEmptyUndoFolder(const fs::path& dataFolder) {
  (void)xb::removeEmptyFolder(undoFolderOf(dataFolder));
}

IntentFile::~IntentFile() { close(); }

void IntentFile::close() {
  file_.close();  // drops the lock
  size_ = 0;
  durableName_ = false;
  created_ = false;
}

bool IntentFile::lockAndCheck(const fs::path& file) {
  if (!xb::locks::tryLock(file_.fd(), kOwnerByte, 1, xb::locks::Kind::Exclusive)) return false;
  return sameFile(file);
}

// Whoever held the lock before us may have removed the file meanwhile:
// then our descriptor names a file nobody will ever see again.
bool IntentFile::sameFile(const fs::path& file) const {
  struct stat byPath, byFd;
  return ::stat(file.c_str(), &byPath) == 0 && ::fstat(file_.fd(), &byFd) == 0 &&
         byPath.st_ino == byFd.st_ino && byPath.st_dev == byFd.st_dev;
}

xb::Status IntentFile::create(const fs::path& dataFolder, const fs::path& savedTable) {
  close();
  const fs::path folder = undoFolderOf(dataFolder);
  // A unit finishing elsewhere may remove the empty folder between our
  // making it and our file: then we make it again.
  for (int attempt = 0;; ++attempt) {
    bool made = false;
    if (xb::Status s = xb::makeFolder(folder, &made); !s) return xb::namingFile(s, savedTable);
    const fs::path file = folder / uniqueName();
    xb::Status s = xb::FileHandle::createNew(file, &file_);
    if (!s) {
      if (s.code() == xb::StatusCode::NotFound && attempt < 10) continue;
      return asTableError(s, file, savedTable);
    }
    // A recovery may take a file this young for an abandoned one and
    // remove it before we lock it: then we start over.
    if (!lockAndCheck(file)) {
      close();
      (void)xb::removeFile(file);
      if (attempt == 10) return xb::ioError(savedTable, EAGAIN);
      continue;
    }
    path_ = file;
    savedTable_ = savedTable;
    break;
  }
  const std::string header = intent::encodeHeader();
  xb::Status s = file_.writeAt(0, header);
  if (!s) {
    (void)xb::removeFile(path_);
    s = asTableError(s, path_, savedTable);
    close();
    return s;
  }
  size_ = header.size();
  created_ = true;
  return xb::Status::ok();
}

IntentFile::Claim IntentFile::claimForRecovery(const fs::path& file) {
  close();
  savedTable_.clear();
  if (!xb::FileHandle::open(file, false, &file_)) {
    close();
    return Claim::Live;
  }
  if (!xb::locks::tryLock(file_.fd(), kRecoveryByte, 1, xb::locks::Kind::Exclusive)) {
    close();
    return Claim::Recovering;
  }
  if (!lockAndCheck(file)) {
    close();
    return Claim::Live;
  }
  if (!file_.size(&size_)) {
    close();
    return Claim::Live;
  }
  path_ = file;
  durableName_ = true;  // it outlived its unit
  return Claim::Abandoned;
}

xb::Status IntentFile::append(const intent::Record& record, xb::WriteAhead* flush) {
  std::string bytes = intent::encodeRecord(record);
  const bool opensUnit = created_ && holdsNoRecord();
  if (opensUnit) bytes = intent::encodeRecord(intent::unitMark(units_ + 1)) + bytes;
  // The unit's mark goes in the write of its first record, so it is on
  // the disk with that record, before any change of an index names it
  // (platform/table/ChangeOwner.h).
  xb::Status s = file_.writeAt(size_, bytes);
  if (s && !flush) s = file_.sync();
  if (s && !durableName_) s = makeNameDurable();
  if (!s) {
    // Nothing of it may stay for the next unit to find after its own.
    (void)file_.truncate(size_);
    return asTableError(s, path_, record.table);
  }
  size_ += bytes.size();
  if (opensUnit) ++units_;
  if (flush) *flush = xb::WriteAhead(file_);
  return s;
}

xb::Status IntentFile::asSaveError(xb::Status s) const {
  return asTableError(s, path_, savedTable_);
}

xb::ChangeOwner IntentFile::owner() const {
  std::error_code ec;
  return {std::filesystem::absolute(path_, ec), intent::kMagic.size(),
          intent::encodeRecord(intent::unitMark(units_))};
}

xb::Status IntentFile::makeNameDurable() {
  const fs::path undo = path_.parent_path();
  xb::Status s = xb::syncFolder(undo);
  if (s) s = xb::syncFolder(undo.parent_path());
  durableName_ = s.isOk();
  return s;
}

xb::Status IntentFile::truncate(uint64_t size) {
  xb::Status s = file_.truncate(size);
  if (s) s = file_.sync();
  if (s) size_ = size;
  return s;
}

xb::Status IntentFile::markEmpty() {
  if (holdsNoRecord()) return xb::Status::ok();
  xb::Status s = truncate(intent::kMagic.size());
  return asTableError(s, path_, savedTable_);
}

bool IntentFile::holdsNoRecord() const { return size_ <= intent::kMagic.size(); }

xb::Status IntentFile::readAll(std::string* bytes) const {
  uint64_t size = 0;
  xb::Status s = file_.size(&size);
  if (!s) return s;
  bytes->assign(size_t(size), '\0');
  size_t got = 0;
  s = file_.readSome(0, bytes->size(), bytes->data(), &got);
  bytes->resize(got);
  return s;
}

xb::Status IntentFile::remove() {
  // Gone already: a unit that lost its brand-new file to a recovery.
  xb::Status s = xb::removeFile(path_);
  if (!s) return asTableError(s, path_, savedTable_);
  close();
  return s;
}

void IntentFile::discard() {
  (void)xb::removeFile(path_);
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
