// Shared per-process state of one table: files, layout and current tags.
#include "platform/table/TableState.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <future>
#include <map>
#include <thread>

#include "platform/CodePage.h"
#include "platform/table/Coding.h"
#include "platform/table/locks/LockScheme.h"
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

// Runs work(i) for i in [0, n), on several threads when n > 1.
template <typename F>
void forEachParallel(size_t n, F work) {
  if (n <= 1) {
    for (size_t i = 0; i < n; ++i) work(i);
    return;
  }
  size_t threads = std::max<size_t>(1, std::min<size_t>(n, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (size_t i = t; i < n; i += threads) work(i);
    });
  }
  for (auto& th : pool) th.join();
}

}  // namespace

Status notExclusive(const std::filesystem::path& path) {
  return Status::error(StatusCode::NotExclusive,
                       QStringLiteral("다른 사용자가 테이블을 사용 중입니다: %1").arg(shown(path)));
}

Status needsExclusive(const std::filesystem::path& path) {
  return Status::error(
      StatusCode::NotExclusive,
      QStringLiteral("이 작업은 테이블을 단독으로 열어야 할 수 있습니다. (%1)").arg(shown(path)));
}

Status TableState::acquire(const std::filesystem::path& path, const FileHandle& dbf,
                           bool readOnly, std::shared_ptr<TableState>* out) {
  struct stat st;
  if (::fstat(dbf.fd(), &st) != 0) return ioError(path, errno);
  auto key = std::make_pair(uint64_t(st.st_dev), uint64_t(st.st_ino));
  Registry* known = registry();
  auto it = known ? known->find(key) : Registry::iterator();
  if (known && it != known->end()) {
    if (auto existing = it->second.lock(); existing && (readOnly || !existing->readOnly_)) {
      *out = existing;
      return Status::ok();
    }
  }
  std::shared_ptr<TableState> state(new TableState());
  state->dbfPath_ = path;
  state->readOnly_ = readOnly;
  Status s = state->openFiles(dbf);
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

Status TableState::openFiles(const FileHandle& dbf) {
  (void)dbf;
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
  if (!s) return s;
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

Status TableState::openIndex() {
  index_ = IndexFile(siblingFile(dbfPath_, "NSX"));
  std::error_code ec;
  if (!std::filesystem::exists(index_.path(), ec)) return refresh();
  IndexHeader h;
  std::vector<IndexTagEntry> catalogue;
  Status s = index_.open(&h, &catalogue);
  if (s) s = compileTags(catalogue);
  if (!s) {
    // Not ours or unreadable: without its tag list nothing can be rebuilt.
    // Removed, so the table's open procedure builds its tags anew.
    index_.close();
    tags_.clear();
    if (!readOnly_ && locks::tryLock(dbf_.fd(), locks::kIndexLock, 1, locks::Kind::Exclusive)) {
      std::filesystem::remove(index_.path(), ec);
      locks::unlock(dbf_.fd(), locks::kIndexLock, 1);
    }
    return refresh();
  }
  uint32_t count = 0;
  s = readRowCount(&count);
  if (!s) return s;
  bool usable = h.stamp == header_.stamp && h.rows <= count;
  if (usable) usable = bool(index_.loadSnapshot(h, tags_, &deleted_, &rows_));
  if (usable) {
    // Rows appended by a writer that died before journalling them.
    s = catchUpRows(count);
    if (!s) return s;
    return refresh();
  }
  // Foreign, truncated or stale: rebuilt from the rows, never trusted.
  return rebuildDamaged();
}

Status TableState::compileTags(const std::vector<IndexTagEntry>& catalogue) {
  tags_.clear();
  for (const IndexTagEntry& e : catalogue) {
    auto t = std::make_unique<TagRuntime>();
    t->def = e.def;
    Status s = Expression::compile(e.def.key, header_.fields, &t->key);
    if (s && !e.def.condition.empty()) {
      s = Expression::compile(e.def.condition, header_.fields, &t->condition);
    }
    if (!s) return s;
    if (uint32_t(t->key.width()) != e.width) return corruptIndex();
    t->order = TagOrder(t->key.width());
    t->built = true;  // filled from the snapshot or by a rebuild
    t->builder = KeyBuilder(t->def.key, header_.fields, header_.offsets, &t->key);
    tags_.push_back(std::move(t));
  }
  return Status::ok();
}

Status TableState::readRowCount(uint32_t* count, uint32_t* claimed) const {
  char b[4];
  Status s = dbf_.readAt(kDbfCountOffset, 4, b);
  if (!s) return s;
  const uint32_t header = loadU32(b);
  if (claimed) *claimed = header;
  *count = header;
  if (header == 0 || header_.rowLength == 0) return Status::ok();
  // An append writes its row before the count that takes it in, so a count
  // beyond the file's whole rows is damage, and those rows are the table.
  // The last counted row's last byte is read rather than the file's size
  // asked: a network share may answer an older size.
  char last = 0;
  size_t got = 0;
  s = dbf_.readSome(rowOffset(header) + header_.rowLength - 1, 1, &last, &got);
  if (!s || got == 1) return s;
  uint64_t size = 0;
  s = dbf_.size(&size);
  if (!s) return s;
  const uint64_t whole =
      size > header_.headerLength ? (size - header_.headerLength) / header_.rowLength : 0;
  *count = uint32_t(std::min<uint64_t>(header, whole));
  return Status::ok();
}

Status TableState::writeRowCount(uint32_t count) const {
  std::time_t now = std::time(nullptr);
  std::tm tm = {};
  localtime_r(&now, &tm);
  return dbf_.writeAt(1,
                      encodeDbfCountAndDate(count, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
}

Status TableState::readRow(uint32_t recNo, char* out) const {
  return dbf_.readAt(rowOffset(recNo), header_.rowLength, out);
}

Status TableState::forEachChunk(uint32_t first, uint32_t last, const ChunkFn& each,
                                std::string* buffer) const {
  if (first == 0 || first > last) return Status::ok();
  uint32_t per = uint32_t(std::max<size_t>(1, kScanBytes / header_.rowLength));
  std::string own;
  std::string& chunk = buffer ? *buffer : own;
  for (uint32_t r = first;;) {
    uint32_t n = std::min(per, last - r + 1);
    size_t bytes = size_t(n) * header_.rowLength;
    if (chunk.size() < bytes) chunk.resize(bytes);  // grown only: no filling again
    Status s = dbf_.readAt(rowOffset(r), bytes, chunk.data());
    if (s) s = each(r, n, chunk.data());
    if (s) reportScanProgress(r + n - first, last - first + 1);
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
  size_t w = size_t(tag.order.width());
  key->resize(w, ' ');
  if (tag.def.descending) {
    for (char& c : *key) c = char(~uint8_t(c));
  }
  *member = tag.condition.isEmpty() || tag.condition.test(row);
}

void TableState::applyRow(uint32_t recNo, const char* row) {
  if (recNo == 0 || recNo > rows_) return;
  keyRow(recNo, row);
  noteChanged(recNo);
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

void TableState::keyRow(uint32_t recNo, const char* row) {
  deleted_[recNo - 1] = row[0] == kRowDeleted ? 1 : 0;
  std::string key;
  bool member = false;
  for (auto& t : tags_) {
    if (!t->built) continue;  // keyed whole by buildPendingTags()
    keyOf(*t, row, &key, &member);
    t->order.update(recNo, key, member);
  }
}

Status TableState::noteAppended(uint32_t recNo, const char* row) {
  if (recNo <= rows_) return Status::ok();
  if (recNo > rows_ + 1) {
    // Rows other writers appended just before ours.
    Status s = growTo(recNo - 1);
    if (!s) return s;
  }
  rows_ = recNo;
  deleted_.resize(recNo, 0);
  for (auto& t : tags_) t->order.resizeRows(recNo);
  applyRow(recNo, row);
  return Status::ok();
}

void TableState::forgetRowsAfter(uint32_t count) {
  if (count >= rows_) return;
  for (auto& t : tags_) t->order.resizeRows(count);
  deleted_.resize(count);
  index_.forgetPendingAfter(count);
  // Cursors drop what they read ahead of those rows.
  for (uint32_t r = count + 1; r <= rows_; ++r) noteChanged(r);
  rows_ = count;
}

void TableState::resetRows(uint32_t count) {
  ++epoch_;
  rows_ = count;
  deleted_.assign(count, 0);
  for (auto& t : tags_) t->order = TagOrder(t->key.width());
}

Status TableState::growTo(uint32_t count) {
  // A count beyond the rows the file holds (a damaged header) is cut.
  uint64_t size = 0;
  Status s = dbf_.size(&size);
  if (!s) return s;
  uint64_t fit =
      size > header_.headerLength ? (size - header_.headerLength) / header_.rowLength : 0;
  count = uint32_t(std::min<uint64_t>(count, fit));
  if (count <= rows_) return Status::ok();
  uint32_t from = rows_ + 1;
  rows_ = count;
  deleted_.resize(count, 0);
  for (auto& t : tags_) t->order.resizeRows(count);
  return forEachRow(from, count, [this](uint32_t r, const char* row) { keyRow(r, row); });
}

Status TableState::buildPendingTags() {
  std::vector<size_t> which;
  for (size_t i = 0; i < tags_.size(); ++i) {
    if (!tags_[i]->built) which.push_back(i);
  }
  if (which.empty()) return Status::ok();
  return buildTags(which);
}

Status TableState::buildTags(const std::vector<size_t>& which) {
  size_t building = which.size();
  std::vector<std::vector<char>> keys(building);
  std::vector<std::vector<uint8_t>> members(building);
  for (size_t i = 0; i < building; ++i) {
    keys[i].resize(size_t(rows_) * size_t(tags_[which[i]]->key.width()));
    members[i].resize(rows_);
  }
  size_t len = header_.rowLength;
  Status s = forEachChunk(1, rows_, [&](uint32_t r, uint32_t n, const char* base) {
    for (uint32_t i = 0; i < n; ++i) deleted_[r - 1 + i] = base[i * len] == kRowDeleted ? 1 : 0;
    forEachParallel(building, [&](size_t t) {
      const TagRuntime& tag = *tags_[which[t]];
      size_t w = size_t(tag.key.width());
      std::string scratch;
      for (uint32_t i = 0; i < n; ++i) {
        const char* row = base + i * len;
        char* key = keys[t].data() + size_t(r - 1 + i) * w;
        tag.builder.buildInto(row, key, w, &scratch);
        if (tag.def.descending) {
          for (size_t b = 0; b < w; ++b) key[b] = char(~uint8_t(key[b]));
        }
        members[t][r - 1 + i] = tag.condition.isEmpty() || tag.condition.test(row);
      }
    });
    return Status::ok();
  });
  if (!s) return s;
  forEachParallel(building, [&](size_t t) {
    tags_[which[t]]->order.build(rows_, std::move(keys[t]), std::move(members[t]));
    tags_[which[t]]->built = true;
  });
  return Status::ok();
}

Status TableState::refreshWalking() {
  // The clock is read every fourth step only: a slow walk still catches up
  // within four steps of a pause.
  if (index_.isOpen() && ++walkStepsSinceRefresh_ < kWalkBatch &&
      (walkStepsSinceRefresh_ % 4 != 0 ||
       std::chrono::steady_clock::now() - lastRefresh_ < kWalkPause)) {
    return Status::ok();
  }
  return refresh();
}

Status TableState::refresh() {
  // Taken before reading: a commit made while this call reads is caught by
  // the next one, whatever the walk.
  lastRefresh_ = std::chrono::steady_clock::now();
  walkStepsSinceRefresh_ = 0;
  Status s;
  if (index_.isOpen()) {
    // Every append and commit is journalled: no new entry, nothing to do.
    s = index_.replay(*this);
  } else {
    uint32_t count = 0;
    s = readRowCount(&count);
    if (s) s = catchUpRows(count);
  }
  if (!s) return s;
  s = buildPendingTags();
  if (!s) return s;
  if (!index_.pending().empty()) {
    std::string row(header_.rowLength, '\0');
    for (uint32_t r : index_.pending()) {
      if (r <= rows_ && readRow(r, row.data())) applyRow(r, row.data());
    }
  }
  return maybeCompact();
}

Status TableState::refreshWithCount() {
  Status s = refresh();
  return s ? takeInAppended() : s;
}

Status TableState::catchUpRows(uint32_t count) {
  // Rows vanish when an append is dropped again (or a header is damaged).
  forgetRowsAfter(count);
  return count > rows_ ? growTo(count) : Status::ok();
}

Status TableState::takeInAppended() {
  uint32_t count = 0;
  Status s = readRowCount(&count);
  if (s) s = catchUpRows(count);
  return s;
}

Status TableState::reread(uint32_t recNo) {
  std::string row(header_.rowLength, '\0');
  Status s = readRow(recNo, row.data());
  if (!s) return s;
  applyRow(recNo, row.data());
  return Status::ok();
}

Status TableState::rebuildDamaged() {
  if (readOnly_) {
    // Without its journal the rows tell what changes: the header count.
    index_.close();
    uint32_t count = 0;
    Status s = readRowCount(&count);
    if (!s) return s;
    resetRows(0);
    return growTo(count);
  }
  if (!locks::lockWaiting(dbf_.fd(), locks::kIndexLock, 1, locks::Kind::Exclusive,
                          std::chrono::seconds(60))) {
    return Status::error(
        StatusCode::LockBusy,
        QStringLiteral("인덱스를 다시 만들 수 없습니다: %1").arg(shown(index_.path())));
  }
  Status s = rebuildAndSave();
  locks::unlock(dbf_.fd(), locks::kIndexLock, 1);
  return s;
}

Status TableState::maybeCompact() {
  if (readOnly_ || !index_.wantsCompaction(rows_)) return Status::ok();
  if (!locks::tryLock(dbf_.fd(), locks::kIndexLock, 1, locks::Kind::Exclusive)) return Status::ok();
  Status s = index_.replay(*this);
  if (s) s = saveIndex();
  locks::unlock(dbf_.fd(), locks::kIndexLock, 1);
  return s;
}

Status TableState::journal(uint32_t recNo, JournalKind kind) { return journalAll({recNo}, kind); }

Status TableState::journalAll(const std::vector<uint32_t>& recNos, JournalKind kind) {
  if (indexUnsaved_) {
    Status s = saveIndex();
    if (!s) return s;
  }
  return index_.appendAll(recNos, kind);
}

Status TableState::addTag(const TagDef& def) {
  auto t = std::make_unique<TagRuntime>();
  t->def = def;
  t->def.name = cp949::upperAscii(def.name);
  if (t->def.name.empty() || t->def.name.size() > 10) {
    return Status::error(StatusCode::InvalidArgument,
                         QStringLiteral("태그 이름이 잘못되었습니다."));
  }
  Status s = Expression::compile(def.key, header_.fields, &t->key);
  if (s && !def.condition.empty())
    s = Expression::compile(def.condition, header_.fields, &t->condition);
  if (!s) return s;
  if (t->key.width() <= 0) {
    return Status::error(
        StatusCode::BadExpression,
        QStringLiteral("인덱스 키의 길이를 알 수 없습니다: %1").arg(cp949::toQString(def.key)));
  }
  if (!t->condition.isEmpty() && t->condition.type() != ValueType::Logical) {
    return Status::error(
        StatusCode::BadExpression,
        QStringLiteral("조건식이 논리값이 아닙니다: %1").arg(cp949::toQString(def.condition)));
  }
  t->order = TagOrder(t->key.width());
  t->builder = KeyBuilder(t->def.key, header_.fields, header_.offsets, &t->key);
  auto same = std::find_if(tags_.begin(), tags_.end(),
                           [&](const auto& x) { return x->def.name == t->def.name; });
  if (same != tags_.end())
    *same = std::move(t);
  else
    tags_.push_back(std::move(t));
  indexUnsaved_ = true;
  return Status::ok();
}

Status TableState::rebuildAndSave() {
  uint32_t count = 0;
  Status s = readRowCount(&count);
  if (!s) return s;
  resetRows(0);
  s = growTo(count);  // keys the rows of every tag (none built yet)
  if (!s) return s;
  return saveIndex();
}

Status TableState::saveIndex() {
  indexUnsaved_ = false;
  Status s = buildPendingTags();
  if (!s) {
    indexUnsaved_ = true;
    return s;
  }
  return index_.save(header_.stamp, rows_, deleted_, tags_);
}

Status TableState::reopenAfterReplace(const FileHandle& dbf) {
  auto old = std::make_pair(registryKey_[0], registryKey_[1]);
  if (Registry* known = registry()) known->erase(old);
  std::vector<IndexTagEntry> catalogue;
  for (const auto& t : tags_) catalogue.push_back({t->def, uint32_t(t->key.width())});
  memo_.close();
  index_.close();
  dbf_.close();
  tags_.clear();
  resetRows(0);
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
  index_ = IndexFile(siblingFile(dbfPath_, "NSX"));
  if (catalogue.empty()) return refresh();
  s = compileTags(catalogue);
  if (!s) return s;
  return rebuildAndSave();
}

}  // namespace xb
