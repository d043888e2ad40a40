// Shared per-process state of one table: files, layout and current tags.
#include "platform/table/TableState.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>

#include "platform/CodePage.h"
#include "platform/table/Coding.h"
#include "platform/table/locks/LockScheme.h"
#include "platform/table/locks/OpenMark.h"
#include "platform/table/memo/MemoFormat.h"
#include "platform/table/ScanProgress.h"
#include "platform/table/TableReplace.h"

namespace xb {

namespace {

// Per thread: cursors of one thread share a state; a thread of its own (a
// table server's connection) keeps its own, as another process would, so no
// state is ever touched by two threads.
using Registry = std::map<std::pair<uint64_t, uint64_t>, std::weak_ptr<TableState>>;
thread_local Registry* tRegistry = nullptr;
struct RegistryOwner {
  Registry states;
  RegistryOwner() { tRegistry = &states; }
  ~RegistryOwner() { tRegistry = nullptr; }
};

// The thread's registry; nullptr once the thread's own objects are gone at
// its end (a table a static object closes at exit is then simply not listed).
Registry* registry() {
  static thread_local RegistryOwner owner;
  return tRegistry;
}

QString shown(const std::filesystem::path& p) { return cp949::fileNameText(p.filename().string()); }

// A row's first byte is its delete flag. Zeros there are the mapping's past
// the end of a file cut short within its last page since it was mapped:
// the read tells that as it does.
bool flagged(const char* row) { return row[0] == kRowLive || row[0] == kRowDeleted; }

}  // namespace

Status notExclusive(const std::filesystem::path& path) {
  return Status::error(StatusCode::NotExclusive,
                       QStringLiteral("다른 사용자가 테이블을 사용 중입니다: %1").arg(shown(path)));
}

Status openByOtherProgram(const std::filesystem::path& path) {
  return Status::error(
      StatusCode::NotExclusive,
      QStringLiteral("다른 프로그램이 테이블을 사용 중입니다: %1").arg(shown(path)));
}

Status needsExclusive(const std::filesystem::path& path) {
  return Status::error(
      StatusCode::NotExclusive,
      QStringLiteral("이 작업은 테이블을 단독으로 열어야 할 수 있습니다. (%1)").arg(shown(path)));
}

Status TableState::acquire(const std::filesystem::path& path, const FileHandle& dbf,
                           bool readOnly, bool exclusive, std::shared_ptr<TableState>* out) {
  struct stat st;
  if (::fstat(dbf.fd(), &st) != 0) return ioError(path, errno);
  auto key = std::make_pair(uint64_t(st.st_dev), uint64_t(st.st_ino));
  Registry* known = registry();
  auto it = known ? known->find(key) : Registry::iterator();
  if (known && it != known->end()) {
    // A state made before a fork() is the parent's: its descriptions, and
    // the index file's locks on them, are shared with it.
    if (auto existing = it->second.lock();
        existing && existing->pid_ == ::getpid() && (readOnly || !existing->readOnly_)) {
      *out = existing;
      return Status::ok();
    }
  }
  std::shared_ptr<TableState> state(new TableState());
  state->dbfPath_ = path;
  state->readOnly_ = readOnly;
  state->exclusive_ = exclusive;
  state->pid_ = ::getpid();
  Status s = state->openFiles();
  if (!s) return s;
  state->registryKey_[0] = key.first;
  state->registryKey_[1] = key.second;
  if (known) (*known)[key] = state;
  *out = state;
  return Status::ok();
}

TableState::~TableState() {
  auto key = std::make_pair(registryKey_[0], registryKey_[1]);
  Registry* known = registry();
  if (!known) return;
  auto it = known->find(key);
  if (it != known->end() && it->second.expired()) known->erase(it);
}

Status TableState::openFiles() {
  Status s = openDbf();
  if (s) s = openMemo();
  if (!s) return s;
  return openIndex();
}

Status TableState::openDbf() {
  Status s = FileHandle::openExisting(dbfPath_, readOnly_, &dbf_);
  if (!s) return s;
  readOnly_ = dbf_.readOnly();
  char prefix[kDbfPrefixSize];
  s = dbf_.readAt(0, sizeof prefix, prefix);
  if (s) s = decodeDbfPrefix(std::string_view(prefix, sizeof prefix), &header_);
  if (!s) return s;
  std::string full(header_.headerLength, '\0');
  s = dbf_.readAt(0, full.size(), full.data());
  if (s) s = decodeDbfHeader(full, &header_);
  if (s) rowsView_.mapWhole(dbf_.fd());
  return s;
}

Status TableState::openMemo() {
  bool wanted = std::any_of(header_.fields.begin(), header_.fields.end(),
                            [](const FieldDef& f) { return f.type == 'M'; });
  if (!wanted) return Status::ok();
  memoPath_ = siblingFile(dbfPath_, "SMT");
  std::error_code ec;
  // A pack (or conversion) that stopped between its renames left the new
  // memo file aside.
  const std::filesystem::path pending = memoAside(memoPath_);
  uint64_t stamp = 0;
  if (!readOnly_ && std::filesystem::exists(pending, ec)) {
    MemoFile candidate;
    if (candidate.open(pending, &stamp) && stamp == header_.stamp) {
      candidate.close();
      Status s = renameFile(pending, memoPath_);
      if (!s) return s;
    }
  }
  // Only the create procedures make a memo file: one made here empty would
  // hand the blocks the rows point to to new memos. (Not NotFound: the
  // table is there, its set of files is not whole.)
  if (!std::filesystem::exists(memoPath_, ec)) {
    return Status::error(StatusCode::Corrupt,
                         QStringLiteral("메모 파일이 없습니다: %1").arg(shown(memoPath_)));
  }
  Status s = memo_.open(memoPath_, &stamp, readOnly_);
  if (s) s = markOpen(memo_.fd(), memoPath_);
  if (!s) {
    memo_.close();
    return s;
  }
  // Another engine leaves the stamp out (zero); any other stamp than the
  // table's names the rows of another table (or an older copy of this one).
  if (stamp != 0 && header_.stamp != 0 && stamp != header_.stamp) {
    memo_.close();
    return Status::error(
        StatusCode::Corrupt,
        QStringLiteral("메모 파일이 이 테이블의 것이 아닙니다: %1").arg(shown(memoPath_)));
  }
  return Status::ok();
}

Status TableState::markOpen(int fd, const std::filesystem::path& path) const {
  if (locks::markOpen(fd, exclusive_ ? locks::Kind::Exclusive : locks::Kind::Shared)) {
    return Status::ok();
  }
  return openByOtherProgram(path);
}

Status TableState::readRowCount(uint32_t* count, uint32_t* claimed,
                                std::optional<nsx::NsxFile::TableEnd>* end) const {
  if (end) end->reset();
  char b[4];
  // Through the mapping where there is one: every append reads it.
  Status s = rowsView_.copy(kDbfCountOffset, 4, b) ? Status::ok() : dbf_.readAt(kDbfCountOffset, 4, b);
  if (!s) return s;
  const uint32_t header = loadU32(b);
  if (claimed) *claimed = header;
  *count = header;
  if (header == 0 || header_.rowLength == 0) return Status::ok();
  // An append writes its row before the count that takes it in, so a count
  // beyond the file's whole rows is damage, and those rows are the table.
  // The last counted row's last byte is read rather than the file's size
  // asked: a network share may answer an older size.
  // With `end`, the two bytes after it too: fewer read tell the length.
  const uint64_t lastByte = rowOffset(header) + header_.rowLength - 1;
  char last[3];
  size_t got = 0;
  s = dbf_.readSome(lastByte, end ? 3 : 1, last, &got);
  if (s && end && got > 0 && got < 3)
    *end = nsx::NsxFile::TableEnd{lastByte + got, lastByte + 1, std::string(last + 1, got - 1)};
  if (!s || got > 0) return s;
  uint64_t size = 0;
  s = dbf_.size(&size);
  if (!s) return s;
  const uint64_t whole =
      size > header_.headerLength ? (size - header_.headerLength) / header_.rowLength : 0;
  *count = uint32_t(std::min<uint64_t>(header, whole));
  return Status::ok();
}

std::string TableState::countAndToday(uint32_t count) {
  std::time_t now = std::time(nullptr);
  std::tm tm = {};
  localtime_r(&now, &tm);
  return encodeDbfCountAndDate(count, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

Status TableState::writeRowCount(uint32_t count) const {
  return dbf_.writeAt(1, countAndToday(count));
}

Status TableState::readRow(uint32_t recNo, char* out) const {
  const uint64_t at = rowOffset(recNo);
  if (rowsView_.copy(at, header_.rowLength, out) && flagged(out)) return Status::ok();
  // A row appended since the mapping was made.
  if (rowsView_.mapped() && at + header_.rowLength > rowsView_.length()) {
    rowsView_.mapWhole(dbf_.fd());
    if (rowsView_.copy(at, header_.rowLength, out) && flagged(out)) return Status::ok();
  }
  return dbf_.readAt(at, header_.rowLength, out);
}

Status TableState::forEachChunk(uint32_t first, uint32_t last, const ChunkFn& each,
                                std::string* buffer, bool report) const {
  if (first == 0 || first > last) return Status::ok();
  uint32_t per = uint32_t(std::max<size_t>(1, kScanBytes / header_.rowLength));
  std::string own;
  std::string& chunk = buffer ? *buffer : own;
  for (uint32_t r = first;;) {
    uint32_t n = std::min(per, last - r + 1);
    size_t bytes = size_t(n) * header_.rowLength;
    if (chunk.size() < bytes) chunk.resize(bytes);  // grown only: no filling again
    Status s = dbf_.readAt(rowOffset(r), bytes, chunk.data());
    uint32_t whole = 0, claimed = 0;
    if (s.code() == StatusCode::Corrupt && readRowCount(&whole, &claimed) && claimed < last) {
      // Another cursor dropped the last rows (dropLastRow() cuts them off
      // the file) since the caller counted them: the pass ends at the
      // table's end now. Rows the header still counts and the file lacks
      // stay damage.
      last = claimed;
      if (r > last) return Status::ok();
      n = std::min(per, last - r + 1);
      bytes = size_t(n) * header_.rowLength;
      s = dbf_.readAt(rowOffset(r), bytes, chunk.data());
    }
    if (s) s = each(r, n, chunk.data());
    if (s && report) reportScanProgress(r + n - first, last - first + 1);
    if (!s || n == last - r + 1) return s;
    r += n;
  }
}

Status TableState::forEachRow(uint32_t first, uint32_t last, const RowFn& each,
                              std::string* buffer) const {
  return forEachChunk(
      first, last,
      [&](uint32_t from, uint32_t n, const char* rows) {
        for (uint32_t i = 0; i < n; ++i) each(from + i, rows + size_t(i) * header_.rowLength);
        return Status::ok();
      },
      buffer);
}

void TableState::keyOf(const TagRuntime& tag, const char* row, std::string* key, bool* member) {
  tag.builder.build(row, key);
  key->resize(size_t(tag.width), ' ');
  *member = tag.condition.isEmpty() || tag.condition.test(row);
}

void TableState::noteChanged(uint32_t recNo) {
  if (recentChanges_.empty()) recentChanges_.resize(kRememberedChanges);
  recentChanges_[changes_ % kRememberedChanges] = recNo;
  ++changes_;
}

bool TableState::changedSince(const ChangeMark& mark,
                              const std::function<void(uint32_t)>& each) const {
  if (mark.epoch != epoch_ || changes_ - mark.count > kRememberedChanges) return false;
  for (uint64_t c = mark.count; c < changes_; ++c) each(recentChanges_[c % kRememberedChanges]);
  return true;
}

Status TableState::noteAppended(uint32_t recNo, const char* row) {
  (void)row;
  if (recNo > rows_) rows_ = recNo;
  return Status::ok();
}

void TableState::forgetRowsAfter(uint32_t count) {
  if (count >= rows_) return;
  // Cursors drop what they read ahead of those rows.
  for (uint32_t r = count + 1; r <= rows_; ++r) noteChanged(r);
  rows_ = count;
}

Status TableState::refresh() {
  if (reading_ > 0) return Status::ok();  // caught up when the read began
  Status s = beginRead();
  endRead();
  return s;
}

Status TableState::refreshWithCount() {
  Status s = refresh();
  uint32_t count = 0;
  if (s) s = readRowCount(&count);
  if (!s) return s;
  if (count < rows_) forgetRowsAfter(count);
  rows_ = count;
  return s;
}

Status TableState::reopenAfterReplace(const FileHandle& dbf) {
  auto old = std::make_pair(registryKey_[0], registryKey_[1]);
  if (Registry* known = registry()) known->erase(old);
  std::vector<TagDef> defs;
  for (const auto& t : tags_) defs.push_back(t->def);
  indexUnsaved_ = false;
  memo_.close();
  index_.close();
  rowsView_.unmap();
  dbf_.close();
  tags_.clear();
  ++epoch_;
  ++indexVersion_;
  rows_ = 0;
  Status s = openDbf();
  if (s) s = openMemo();
  if (!s) return s;
  struct stat st;
  if (::fstat(dbf.fd(), &st) == 0) {
    registryKey_[0] = uint64_t(st.st_dev);
    registryKey_[1] = uint64_t(st.st_ino);
    if (Registry* known = registry())
      (*known)[std::make_pair(registryKey_[0], registryKey_[1])] = weak_from_this();
  }
  s = readRowCount(&rows_);
  if (!s) return s;
  if (defs.empty()) {
    std::error_code ec;
    std::filesystem::remove(indexPath_, ec);
    return Status::ok();
  }
  return rebuild(defs);
}

}  // namespace xb
