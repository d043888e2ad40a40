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
#include "platform/table/LockScheme.h"
#include "platform/table/MemoFormat.h"

namespace xb {

namespace {

constexpr size_t kScanBytes = size_t(4) << 20;

std::map<std::pair<uint64_t, uint64_t>, std::weak_ptr<TableState>>& registry() {
  static std::map<std::pair<uint64_t, uint64_t>, std::weak_ptr<TableState>> r;
  return r;
}

QString shown(const std::filesystem::path& p) { return QString::fromStdString(p.filename().string()); }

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
                           std::shared_ptr<TableState>* out) {
  struct stat st;
  if (::fstat(dbf.fd(), &st) != 0) return ioError(path, errno);
  auto key = std::make_pair(uint64_t(st.st_dev), uint64_t(st.st_ino));
  auto it = registry().find(key);
  if (it != registry().end()) {
    if (auto existing = it->second.lock()) {
      *out = existing;
      return Status::ok();
    }
  }
  std::shared_ptr<TableState> state(new TableState());
  state->dbfPath_ = path;
  Status s = state->openFiles(dbf);
  if (!s) return s;
  state->registryKey_[0] = key.first;
  state->registryKey_[1] = key.second;
  registry()[key] = state;
  *out = state;
  return Status::ok();
}

TableState::~TableState() {
  auto key = std::make_pair(registryKey_[0], registryKey_[1]);
  auto it = registry().find(key);
  if (it != registry().end() && it->second.expired()) registry().erase(it);
}

Status TableState::openFiles(const FileHandle& dbf) {
  (void)dbf;
  Status s = openDbf();
  if (s) s = openMemo();
  if (!s) return s;
  return openIndex();
}

Status TableState::openDbf() {
  Status s = FileHandle::open(dbfPath_, false, &dbf_);
  if (!s) return s;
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
  // A pack that stopped between its renames left the new memo file aside.
  std::filesystem::path pending = memoPath_;
  pending += ".new";
  uint64_t stamp = 0;
  if (std::filesystem::exists(pending, ec)) {
    MemoFile candidate;
    if (candidate.open(pending, &stamp) && stamp == header_.stamp) {
      candidate.close();
      Status s = renameFile(pending, memoPath_);
      if (!s) return s;
    }
  }
  if (!std::filesystem::exists(memoPath_, ec)) {
    Status s = MemoFile::create(memoPath_, header_.stamp);
    if (!s) return s;
  }
  return memo_.open(memoPath_, &stamp);
}

Status TableState::openIndex() {
  indexPath_ = siblingFile(dbfPath_, "NSX");
  std::error_code ec;
  if (!std::filesystem::exists(indexPath_, ec)) return refresh();
  Status s = FileHandle::openAppending(indexPath_, &nsx_);
  if (!s) return s;
  char head[kIndexHeaderSize];
  IndexHeader h;
  std::vector<IndexTagEntry> catalogue;
  s = nsx_.readAt(0, sizeof head, head);
  if (s) s = decodeIndexHeader(std::string_view(head, sizeof head), &h);
  if (s) {
    std::string cat(std::min<uint64_t>(h.snapshotLength, uint64_t(1) << 20), '\0');
    size_t got = 0;
    s = nsx_.readSome(kIndexHeaderSize, cat.size(), cat.data(), &got);
    size_t consumed = 0;
    if (s) s = decodeCatalogue(std::string_view(cat.data(), got), h.tagCount, &catalogue, &consumed);
  }
  if (s) s = compileTags(catalogue);
  if (!s) {
    // Not ours or unreadable: without its tag list nothing can be rebuilt.
    // Removed, so the table's open procedure builds its tags anew.
    nsx_.close();
    tags_.clear();
    if (locks::tryLock(dbf_.fd(), locks::kIndexLock, 1, locks::Kind::Exclusive)) {
      std::filesystem::remove(indexPath_, ec);
      locks::unlock(dbf_.fd(), locks::kIndexLock, 1);
    }
    return refresh();
  }
  uint32_t count = 0;
  s = readRowCount(&count);
  if (!s) return s;
  uint64_t size = 0;
  s = nsx_.size(&size);
  if (!s) return s;
  bool usable = h.stamp == header_.stamp && h.rows <= count &&
                size >= kIndexHeaderSize + h.snapshotLength;
  if (usable) usable = bool(loadSnapshot(h, &catalogue));
  if (usable) {
    journalStart_ = journalPos_ = kIndexHeaderSize + h.snapshotLength;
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

Status TableState::loadSnapshot(const IndexHeader& h, std::vector<IndexTagEntry>* catalogue) {
  std::string snap(h.snapshotLength, '\0');
  Status s = nsx_.readAt(kIndexHeaderSize, snap.size(), snap.data());
  if (!s) return s;
  size_t consumed = 0;
  s = decodeCatalogue(snap, h.tagCount, catalogue, &consumed);
  if (!s) return s;
  ByteReader r(std::string_view(snap).substr(consumed));
  uint32_t n = h.rows;
  std::string_view del = r.bytes(n);
  if (r.failed()) return corruptIndex();
  deleted_.assign(del.begin(), del.end());
  for (auto& t : tags_) {
    size_t w = size_t(t->key.width());
    std::string_view members = r.bytes(n);
    std::string_view keys = r.bytes(size_t(n) * w);
    uint32_t m = r.u32();
    if (r.failed() || m > n) return corruptIndex();
    std::string_view entries = r.bytes(size_t(m) * 4);
    if (r.failed()) return corruptIndex();
    std::vector<uint32_t> sorted(m);
    for (uint32_t i = 0; i < m; ++i) sorted[i] = loadU32(entries.data() + size_t(i) * 4);
    TagOrder order{int(w)};
    if (!order.load(n, std::vector<char>(keys.begin(), keys.end()),
                    std::vector<uint8_t>(members.begin(), members.end()), sorted)) {
      return corruptIndex();
    }
    t->order = std::move(order);
  }
  if (r.bytes(kIndexEndMark.size()) != kIndexEndMark || r.remaining() != 0) return corruptIndex();
  rows_ = n;
  return Status::ok();
}

Status TableState::readRowCount(uint32_t* count) const {
  char b[4];
  Status s = dbf_.readAt(kDbfCountOffset, 4, b);
  if (!s) return s;
  *count = loadU32(b);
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

Status TableState::readRows(uint32_t first, uint32_t n, std::string* out) const {
  out->resize(size_t(n) * header_.rowLength);
  return dbf_.readAt(rowOffset(first), out->size(), out->data());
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
  pending_.erase(pending_.upper_bound(count), pending_.end());
  rows_ = count;
}

void TableState::resetRows(uint32_t count) {
  rows_ = count;
  deleted_.assign(count, 0);
  for (auto& t : tags_) t->order = TagOrder(t->key.width());
}

Status TableState::growTo(uint32_t count) {
  // A count beyond the rows the file holds (a damaged header) is cut.
  uint64_t size = 0;
  Status s = dbf_.size(&size);
  if (!s) return s;
  uint64_t fit = size > header_.headerLength ? (size - header_.headerLength) / header_.rowLength : 0;
  count = uint32_t(std::min<uint64_t>(count, fit));
  if (count <= rows_) return Status::ok();
  uint32_t from = rows_ + 1;
  rows_ = count;
  deleted_.resize(count, 0);
  for (auto& t : tags_) t->order.resizeRows(count);
  std::string chunk;
  uint32_t per = uint32_t(std::max<size_t>(1, kScanBytes / header_.rowLength));
  for (uint32_t r = from; r <= count; r += per) {
    uint32_t n = std::min(per, count - r + 1);
    s = readRows(r, n, &chunk);
    if (!s) return s;
    for (uint32_t i = 0; i < n; ++i) applyRow(r + i, chunk.data() + size_t(i) * header_.rowLength);
  }
  return Status::ok();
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
  std::string chunk;
  uint32_t per = uint32_t(std::max<size_t>(1, kScanBytes / header_.rowLength));
  for (uint32_t r = 1; r <= rows_; r += per) {
    uint32_t n = std::min(per, rows_ - r + 1);
    Status s = readRows(r, n, &chunk);
    if (!s) return s;
    const char* base = chunk.data();
    size_t len = header_.rowLength;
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
  }
  forEachParallel(building, [&](size_t t) {
    tags_[which[t]]->order.build(rows_, std::move(keys[t]), std::move(members[t]));
    tags_[which[t]]->built = true;
  });
  return Status::ok();
}

Status TableState::refresh() {
  Status s;
  if (nsx_.isOpen()) {
    // Every append and commit is journalled: no new entry, nothing to do.
    s = replayJournal();
  } else {
    uint32_t count = 0;
    s = readRowCount(&count);
    if (s) s = catchUpRows(count);
  }
  if (!s) return s;
  s = buildPendingTags();
  if (!s) return s;
  if (!pending_.empty()) {
    std::string row(header_.rowLength, '\0');
    for (uint32_t r : pending_) {
      if (r <= rows_ && readRow(r, row.data())) applyRow(r, row.data());
    }
  }
  return maybeCompact();
}

Status TableState::catchUpRows(uint32_t count) {
  // Rows vanish when an append is dropped again (or a header is damaged).
  forgetRowsAfter(count);
  return count > rows_ ? growTo(count) : Status::ok();
}

Status TableState::replayJournal() {
  // Most calls find nothing new: a small first read, larger ones after.
  size_t batch = 512;
  std::string bytes;
  bool rowsChecked = false;
  for (;;) {
    if (bytes.size() < batch) bytes.resize(batch);
    size_t got = 0;
    Status s = nsx_.readSome(journalPos_, batch, bytes.data(), &got);
    batch = 64 * 1024;
    if (!s) return s;
    got = got / kJournalEntrySize * kJournalEntrySize;
    if (got == 0) return Status::ok();
    if (!rowsChecked) {
      // New entries may name rows appended since: take them in first.
      uint32_t count = 0;
      s = readRowCount(&count);
      if (s) s = catchUpRows(count);
      if (!s) return s;
      rowsChecked = true;
    }
    std::set<uint32_t> touched;
    bool replaced = false;
    size_t used = 0;
    for (; used < got; used += kJournalEntrySize) {
      uint32_t r = 0;
      JournalKind kind;
      if (!decodeJournalEntry(std::string_view(bytes.data() + used, kJournalEntrySize), &r, &kind)) {
        return rebuildDamaged();
      }
      if (kind == JournalKind::Replaced) {
        used += kJournalEntrySize;
        replaced = true;
        break;
      }
      if (kind == JournalKind::Begin) pending_.insert(r); else pending_.erase(r);
      touched.insert(r);
    }
    if (!touched.empty() && *touched.rbegin() > rows_) {
      // Entries of rows appended after the count was read.
      uint32_t count = 0;
      s = readRowCount(&count);
      if (s) s = catchUpRows(count);
      if (!s) return s;
    }
    std::string row(header_.rowLength, '\0');
    for (uint32_t r : touched) {
      if (r >= 1 && r <= rows_) {
        s = readRow(r, row.data());
        if (!s) return s;
        applyRow(r, row.data());
      }
    }
    journalPos_ += used;
    if (replaced) {
      s = switchToNewIndexFile();
      if (!s) return s;
    }
  }
}

Status TableState::rebuildDamaged() {
  if (!locks::lockWaiting(dbf_.fd(), locks::kIndexLock, 1, locks::Kind::Exclusive,
                          std::chrono::seconds(60))) {
    return Status::error(StatusCode::LockBusy,
                         QStringLiteral("인덱스를 다시 만들 수 없습니다: %1").arg(shown(indexPath_)));
  }
  Status s = rebuildAndSave();
  locks::unlock(dbf_.fd(), locks::kIndexLock, 1);
  return s;
}

Status TableState::switchToNewIndexFile() {
  FileHandle next;
  Status s = FileHandle::openAppending(indexPath_, &next);
  if (!s) return s;
  char head[kIndexHeaderSize];
  IndexHeader h;
  s = next.readAt(0, sizeof head, head);
  if (s) s = decodeIndexHeader(std::string_view(head, sizeof head), &h);
  if (!s) return s;
  nsx_ = std::move(next);
  journalStart_ = journalPos_ = kIndexHeaderSize + h.snapshotLength;
  return Status::ok();
}

Status TableState::maybeCompact() {
  if (!nsx_.isOpen()) return Status::ok();
  uint64_t entries = (journalPos_ - journalStart_) / kJournalEntrySize;
  if (entries < 8192 + uint64_t(rows_) / 4) return Status::ok();
  if (!locks::tryLock(dbf_.fd(), locks::kIndexLock, 1, locks::Kind::Exclusive)) return Status::ok();
  Status s = replayJournal();
  if (s) s = saveIndex();
  locks::unlock(dbf_.fd(), locks::kIndexLock, 1);
  return s;
}

Status TableState::journal(uint32_t recNo, JournalKind kind) {
  if (indexUnsaved_) {
    Status s = saveIndex();
    if (!s) return s;
  }
  if (!nsx_.isOpen()) return Status::ok();
  uint64_t end = 0;
  Status s = nsx_.append(encodeJournalEntry(recNo, kind), &end);
  if (!s) return s;
  // Directly after what we have read: our own entry, for a row the writer
  // applies itself, so there is nothing to replay.
  if (end == journalPos_ + kJournalEntrySize) journalPos_ = end;
  return Status::ok();
}

Status TableState::addTag(const TagDef& def) {
  auto t = std::make_unique<TagRuntime>();
  t->def = def;
  t->def.name = cp949::upperAscii(def.name);
  if (t->def.name.empty() || t->def.name.size() > 10) {
    return Status::error(StatusCode::InvalidArgument, QStringLiteral("태그 이름이 잘못되었습니다."));
  }
  Status s = Expression::compile(def.key, header_.fields, &t->key);
  if (s && !def.condition.empty()) s = Expression::compile(def.condition, header_.fields, &t->condition);
  if (!s) return s;
  if (t->key.width() <= 0) {
    return Status::error(StatusCode::BadExpression,
                         QStringLiteral("인덱스 키의 길이를 알 수 없습니다: %1")
                             .arg(cp949::toQString(def.key)));
  }
  if (!t->condition.isEmpty() && t->condition.type() != ValueType::Logical) {
    return Status::error(StatusCode::BadExpression,
                         QStringLiteral("조건식이 논리값이 아닙니다: %1")
                             .arg(cp949::toQString(def.condition)));
  }
  t->order = TagOrder(t->key.width());
  t->builder = KeyBuilder(t->def.key, header_.fields, header_.offsets, &t->key);
  auto same = std::find_if(tags_.begin(), tags_.end(), [&](const auto& x) {
    return x->def.name == t->def.name;
  });
  if (same != tags_.end()) *same = std::move(t); else tags_.push_back(std::move(t));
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
  std::vector<IndexTagEntry> catalogue;
  for (const auto& t : tags_) catalogue.push_back({t->def, uint32_t(t->key.width())});
  std::string body = encodeCatalogue(catalogue);
  uint64_t length = body.size() + rows_ + kIndexEndMark.size();
  for (const auto& t : tags_) {
    length += rows_ + uint64_t(rows_) * uint64_t(t->key.width()) + 4 + 4 * t->order.size();
  }
  IndexHeader h;
  h.tagCount = uint32_t(tags_.size());
  h.stamp = header_.stamp;
  h.rows = rows_;
  h.snapshotLength = length;
  h.generation = newStamp();

  std::filesystem::path temp = temporaryBeside(indexPath_);
  FileHandle out;
  s = FileHandle::open(temp, true, &out);
  if (!s) return s;
  uint64_t at = 0;
  std::string buffer = encodeIndexHeader(h) + body;
  auto flush = [&](bool force) -> Status {
    if (buffer.size() < (size_t(1) << 20) && !force) return Status::ok();
    Status w = out.writeAt(at, buffer);
    at += buffer.size();
    buffer.clear();
    return w;
  };
  auto writeBytes = [&](const char* p, size_t n) -> Status {
    while (n > 0) {
      size_t take = std::min(n, size_t(1) << 20);
      buffer.append(p, take);
      p += take;
      n -= take;
      Status w = flush(false);
      if (!w) return w;
    }
    return Status::ok();
  };
  s = writeBytes(reinterpret_cast<const char*>(deleted_.data()), rows_);
  for (size_t i = 0; s && i < tags_.size(); ++i) {
    const TagOrder& o = tags_[i]->order;
    s = writeBytes(reinterpret_cast<const char*>(o.members().data()), rows_);
    if (s) s = writeBytes(o.keys().data(), size_t(rows_) * size_t(o.width()));
    std::vector<uint32_t> entries = o.sortedEntries();
    std::string count;
    putU32(&count, uint32_t(entries.size()));
    if (s) s = writeBytes(count.data(), count.size());
    std::string packed(entries.size() * 4, '\0');
    for (size_t k = 0; k < entries.size(); ++k) storeU32(packed.data() + k * 4, entries[k]);
    if (s) s = writeBytes(packed.data(), packed.size());
  }
  if (s) s = writeBytes(kIndexEndMark.data(), kIndexEndMark.size());
  if (s) s = flush(true);
  out.close();
  if (s) s = renameFile(temp, indexPath_);
  if (!s) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return s;
  }
  if (nsx_.isOpen()) (void)nsx_.append(encodeJournalEntry(0, JournalKind::Replaced));
  s = FileHandle::openAppending(indexPath_, &nsx_);
  if (!s) return s;
  journalStart_ = journalPos_ = kIndexHeaderSize + length;
  pending_.clear();
  return Status::ok();
}

Status TableState::reopenAfterReplace(const FileHandle& dbf) {
  auto old = std::make_pair(registryKey_[0], registryKey_[1]);
  registry().erase(old);
  std::vector<IndexTagEntry> catalogue;
  for (const auto& t : tags_) catalogue.push_back({t->def, uint32_t(t->key.width())});
  memo_.close();
  nsx_.close();
  dbf_.close();
  tags_.clear();
  rows_ = 0;
  deleted_.clear();
  pending_.clear();
  Status s = openDbf();
  if (s) s = openMemo();
  if (!s) return s;
  struct stat st;
  if (::fstat(dbf.fd(), &st) == 0) {
    registryKey_[0] = uint64_t(st.st_dev);
    registryKey_[1] = uint64_t(st.st_ino);
    registry()[std::make_pair(registryKey_[0], registryKey_[1])] = weak_from_this();
  }
  indexPath_ = siblingFile(dbfPath_, "NSX");
  if (catalogue.empty()) return refresh();
  s = compileTags(catalogue);
  if (!s) return s;
  return rebuildAndSave();
}

}  // namespace xb
