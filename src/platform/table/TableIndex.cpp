// The index half of a table's shared state: opening the .NSX, reading it
// under its lock, writing rows with their keys, and building it anew.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/CodePage.h"
#include "platform/table/DamageNotice.h"
#include "platform/table/index/IndexFormat.h"
#include "platform/table/index/KeyRuns.h"
#include "platform/table/index/nsx/NsxBuild.h"
#include "platform/table/locks/LockScheme.h"
#include "platform/table/Table.h"
#include "platform/table/TableState.h"

namespace xb {

namespace {

QString indexName(const std::filesystem::path& p) {
  return cp949::fileNameText(p.filename().string());
}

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

// Where a build spills the runs of its keys: the folder's TMP when it has
// one, else the folder itself; a read-only table's build, the system's.
std::filesystem::path spillFolderOf(const std::filesystem::path& dbf, bool readOnly) {
  if (readOnly) return std::filesystem::temp_directory_path();
  std::filesystem::path folder = dbf.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (std::filesystem::is_directory(folder / "TMP", ec)) return folder / "TMP";
  return folder;
}

// A key of at least one byte and no more than the layout holds.
Status keyWidthFits(const Expression& key, const std::string& text) {
  if (key.width() > 0 && key.width() <= nsx::kMaxKeyLength) return Status::ok();
  return Status::error(StatusCode::BadExpression,
                       QStringLiteral("인덱스 키의 길이를 알 수 없습니다: %1").arg(cp949::toQString(text)));
}

Status indexNotRebuilt(const std::filesystem::path& index) {
  return Status::error(StatusCode::LockBusy,
                       QStringLiteral("인덱스를 다시 만들 수 없습니다: %1").arg(indexName(index)));
}

}  // namespace

nsx::KeyType keyTypeOf(ValueType type) {
  switch (type) {
    case ValueType::Number:
      return nsx::KeyType::Numeric;
    case ValueType::Logical:
      return nsx::KeyType::Logical;
    case ValueType::Text:
      break;
  }
  return nsx::KeyType::Character;
}

// --- Opening --------------------------------------------------------------------

Status TableState::openIndex() {
  indexPath_ = siblingFile(dbfPath_, "NSX");
  uint32_t claimed = 0;
  Status s = readRowCount(&rows_, &claimed);
  if (!s) return s;
  std::error_code ec;
  if (!std::filesystem::exists(indexPath_, ec)) return Status::ok();
  s = nsx::NsxFile::open(indexPath_, &index_, readOnly_);
  if (s) s = markOpen(index_.fd(), indexPath_);
  if (s.code() == StatusCode::NotExclusive) {
    index_.close();
    return s;
  }
  bool whole = true, agrees = true;
  if (s) {
    index_.setTableFile(&dbf_, &rowsView_);
    // The tags, the table's count and the note as one writer left them.
    s = index_.beginRead(lockTimeout());
    if (s) {
      s = readRowCount(&rows_, &claimed);
      if (s) s = loadTags();
      // A file cut short lacks pages its header counts; a table another
      // program wrote without its index, or replaced by a pack that stopped
      // before its index, differs from the count or stamp this engine's
      // last change noted while nobody changed the index since. (A table
      // cut short is told of as such.)
      const nsx::FileHeader& h = index_.header();
      uint64_t size = 0;
      if (s) s = index_.size(&size);
      whole = size >= (h.large ? uint64_t(h.fileEnd) * nsx::kPageSize : h.fileEnd);
      agrees = !h.note || h.note->counter != h.counter ||
               (h.note->rows == rows_ && h.note->stamp == header_.stamp);
      index_.endRead();
    }
    if (s && whole && agrees) return Status::ok();
    if (s.code() == StatusCode::IoError || s.code() == StatusCode::LockBusy) return s;
    // Damaged pages, or a change left that cannot be taken back: the tag
    // headers that still read tell what to build.
    if (!s && tags_.empty()) (void)loadTags();
    if (!s && !tags_.empty()) {
      tellIndexMended();
      return rebuildDamaged();
    }
  }
  if (s) {
    if (!whole || claimed == rows_) tellIndexRebuilt(indexPath_);
    return rebuildDamaged();
  }
  if (s.code() == StatusCode::IoError || s.code() == StatusCode::LockBusy) return s;
  index_.close();
  tags_.clear();
  // This engine's earlier layout names its tags: built anew in this one.
  std::vector<TagDef> defs;
  if (readEarlierLayoutTags(indexPath_, &defs)) return rebuild(defs);
  // Not readable, or tags this engine cannot key: without a tag list
  // nothing can be rebuilt. Removed, so the table's open procedure builds
  // its tags anew, and told.
  FileHandle lockHolder;
  if (!readOnly_ && FileHandle::openExisting(indexPath_, false, &lockHolder) &&
      locks::tryLock(lockHolder.fd(), nsx::kIndexLockOffset, 1, locks::Kind::Exclusive) &&
      std::filesystem::remove(indexPath_, ec)) {
    tellIndexRebuilt(indexPath_);
  }
  return Status::ok();
}

void TableState::tellIndexMended() const {
  if (index_.changeLeft() == nsx::NsxFile::ChangeLeft::ReadOnly)
    tellChangeLeftOnReadOnly(indexPath_);
  else
    tellIndexRebuilt(indexPath_);
}

Status TableState::loadTags() {
  TagList loaded;
  bool treeLost = false;
  const nsx::FileHeader& h = index_.header();
  for (size_t i = 0; i < h.tags.size(); ++i) {
    nsx::TagHeader th;
    uint32_t at = 0;
    bool lost = false;
    Status s = index_.tag(i, &th, &at, &lost);
    // A tag whose tree is lost is still known: kept, to be built anew.
    treeLost = treeLost || lost;
    if (!s && !lost) return s;
    auto t = std::make_unique<TagRuntime>();
    t->def = TagDef{cp949::upperAscii(h.tags[i].name), th.key, th.condition, th.descending,
                    th.unique};
    s = Expression::compile(th.key, header_.fields, &t->key);
    if (s && !th.condition.empty()) s = Expression::compile(th.condition, header_.fields, &t->condition);
    if (!s || t->key.width() != th.keyLength || keyTypeOf(t->key.type()) != th.type ||
        (!t->condition.isEmpty() && t->condition.type() != ValueType::Logical)) {
      return Status::error(StatusCode::Corrupt,
                           QStringLiteral("인덱스 태그를 읽을 수 없습니다: %1")
                               .arg(QString::fromLatin1(h.tags[i].name.c_str())));
    }
    t->width = th.keyLength;
    t->builder = KeyBuilder(t->def.key, header_.fields, header_.offsets, &t->key);
    t->tree.emplace(&index_, at, th);
    loaded.push_back(std::move(t));
  }
  tags_ = std::move(loaded);
  return treeLost ? nsx::corruptNsx() : Status::ok();
}

Status TableState::loadTagsAndCount(uint32_t* count) {
  Status s = index_.beginRead(lockTimeout());
  if (!s) return s;
  s = loadTags();
  if (s) s = readRowCount(count);
  index_.endRead();
  return s;
}

Status TableState::reloadTagHeaders() {
  const nsx::FileHeader& h = index_.header();
  bool same = h.tags.size() == tags_.size();
  for (size_t i = 0; same && i < tags_.size(); ++i)
    same = cp949::upperAscii(h.tags[i].name) == tags_[i]->def.name;
  if (!same) return loadTags();
  // Read again when used: a write keys only the tags its row changes in,
  // a seek uses one.
  for (auto& t : tags_) t->stale = true;
  return Status::ok();
}

Status TableState::freshTree(const TagRuntime& tag) {
  if (!tag.stale) return Status::ok();
  auto at = std::find_if(tags_.begin(), tags_.end(), [&](const auto& t) { return t.get() == &tag; });
  if (at == tags_.end()) return Status::ok();
  nsx::TagHeader th;
  uint32_t address = 0;
  Status s = index_.tag(size_t(at - tags_.begin()), &th, &address);
  if (!s) return afterTreeFailure(s);
  (*at)->tree.emplace(&index_, address, th);
  (*at)->stale = false;
  return s;
}

Status TableState::caughtUp(bool moved) {
  if (!moved) return Status::ok();
  ++epoch_;
  ++indexVersion_;
  uint32_t count = 0;
  // A tag list that cannot be read leaves the one known before: its trees
  // are not the file's any more, and the mending rebuilds those tags.
  Status s = reloadTagHeaders();
  if (!s) return afterTreeFailure(std::move(s));
  // The count this engine's last change noted, while no other engine
  // changed the file since; else the table's header.
  const nsx::FileHeader& h = index_.header();
  if (h.note && h.note->counter == h.counter && h.note->stamp == header_.stamp) {
    count = h.note->rows;
  } else {
    s = readRowCount(&count);
  }
  if (!s) return s;
  if (count < rows_) forgetRowsAfter(count);
  rows_ = count;
  return s;
}

Status TableState::followReplacement(bool* replaced) {
  *replaced = false;
  nsx::NsxFile fresh;
  Status s = nsx::NsxFile::open(indexPath_, &fresh, readOnly_);
  if (!s) return s.code() == StatusCode::NotFound ? Status::ok() : s;
  // Still the same file: its damage is its own.
  if (fresh.inode() == index_.inode()) return Status::ok();
  s = markOpen(fresh.fd(), indexPath_);
  if (!s) return s;
  index_ = std::move(fresh);
  index_.setTableFile(&dbf_, &rowsView_);
  *replaced = true;
  ++epoch_;
  ++indexVersion_;
  uint32_t count = 0;
  s = loadTagsAndCount(&count);
  if (!s) return afterTreeFailure(std::move(s));
  if (count < rows_) forgetRowsAfter(count);
  rows_ = count;
  return s;
}

std::optional<uint32_t> TableState::deletedRows() const {
  if (!index_.isOpen()) return std::nullopt;
  const nsx::FileHeader& h = index_.header();
  if (!h.note || h.note->counter != h.counter || h.note->stamp != header_.stamp) return std::nullopt;
  return h.note->deleted;
}

Status TableState::afterTreeFailure(Status failure) {
  if (failure.code() == StatusCode::Corrupt && index_.isOpen()) damaged_ = true;
  return failure;
}

Status TableState::mendDamaged() {
  bool replaced = false;
  Status s = followReplacement(&replaced);
  if (s && !replaced) {
    tellIndexMended();
    s = rebuildDamaged();
  }
  if (s) damaged_ = false;
  return s;
}

// --- Reading --------------------------------------------------------------------

Status TableState::beginRead() {
  if (reading_ > 0) {
    ++reading_;
    return Status::ok();
  }
  if (indexUnsaved_ || damaged_) {
    Status s = indexUnsaved_ ? saveIndex() : mendDamaged();
    if (!s) return s;
  }
  if (!index_.isOpen()) {
    uint32_t count = 0;
    Status s = readRowCount(&count);
    if (!s) return s;
    if (count < rows_) forgetRowsAfter(count);
    rows_ = count;
    ++reading_;
    return s;
  }
  for (int attempt = 0;; ++attempt) {
    bool moved = false;
    Status s = index_.beginRead(lockTimeout(), &moved);
    if (s) {
      s = caughtUp(moved);
      if (s) {
        ++reading_;
        lastRead_ = CoarseClock::now();
        unlockedSteps_ = 0;
        return s;
      }
      index_.endRead();
    }
    if (s.code() != StatusCode::Corrupt || attempt > 0) return s;
    // Another process replaced the file (a rebuild), or it is damaged.
    s = mendDamaged();
    if (!s) return s;
    if (!index_.isOpen()) return beginRead();
  }
}

Status TableState::beginReadOptimistic(bool* unlocked) {
  *unlocked = false;
  if (reading_ == 0 && index_.isOpen() && !indexUnsaved_ && !damaged_ &&
      CoarseClock::now() - lastRead_ < kWalkPause) {
    Status s = index_.beginOptimisticRead(lockTimeout(), unlocked);
    if (s && *unlocked) {
      ++reading_;
      return s;
    }
  }
  return beginRead();
}

bool TableState::mayStepUnlocked() {
  if (!index_.isOpen() || reading_ > 0 || ++unlockedSteps_ > kWalkBatch) return false;
  return CoarseClock::now() - lastRead_ < kWalkPause;
}

void TableState::endRead() {
  if (reading_ == 0) return;
  if (--reading_ == 0 && index_.isOpen()) index_.endRead();
}

// --- Writing rows ---------------------------------------------------------------

TableState::Change::~Change() {
  if (begun_ && !done_ && st_.index_.isOpen()) {
    st_.index_.abandonChange();
    landedNothing();
  }
}

void TableState::Change::landedNothing() {
  // A tree that grew a new root or gave one up in the change holds it still.
  for (auto& t : st_.tags_) t->stale = true;
}

Status TableState::Change::begin() {
  if (st_.indexUnsaved_ || st_.damaged_) {
    Status s = st_.indexUnsaved_ ? st_.saveIndex() : st_.mendDamaged();
    if (!s) return s;
  }
  if (!st_.index_.isOpen()) {
    begun_ = true;
    return Status::ok();
  }
  for (int attempt = 0;; ++attempt) {
    bool moved = false;
    Status s = st_.index_.beginChange(lockTimeout(), &moved);
    if (s) {
      s = st_.caughtUp(moved);
      if (s) {
        begun_ = true;
        deleted_ = st_.deletedRows();
        return s;
      }
      st_.index_.abandonChange();
    }
    if (s.code() != StatusCode::Corrupt || attempt > 0) return s;
    s = st_.mendDamaged();
    if (!s) return s;
    if (!st_.index_.isOpen()) {
      begun_ = true;
      return s;
    }
  }
}

Status TableState::Change::put(uint32_t recNo, const char* after) {
  const size_t length = st_.rowLength();
  std::string before;
  // The file's count, not this process's: a row beyond it is new.
  const bool had = recNo <= st_.rows_;
  if (st_.index_.isOpen() && (!st_.tags_.empty() || deleted_) && had) {
    before.resize(length);
    Status s = st_.readRow(recNo, before.data());
    if (!s) return s;
  }
  if (deleted_) {
    const bool was = had && before[0] == kRowDeleted;
    const bool is = after && after[0] == kRowDeleted;
    if (was && !is && *deleted_ == 0)
      deleted_.reset();  // the note was wrong after all: not known any more
    else
      *deleted_ = *deleted_ + uint32_t(is) - uint32_t(was);
  }
  if (st_.index_.isOpen()) {
    std::string oldKey, newKey;
    bool oldIn = false, newIn = false;
    for (const auto& t : st_.tags_) {
      if (!t->built()) continue;
      oldIn = newIn = false;
      if (had) keyOf(*t, before.data(), &oldKey, &oldIn);
      if (after) keyOf(*t, after, &newKey, &newIn);
      if (oldIn == newIn && (!oldIn || oldKey == newKey)) continue;
      Status s = st_.freshTree(*t);
      if (!s) return s;
      if (oldIn) {
        s = t->tree->erase(oldKey, recNo);
        // An entry another program left out is no damage to take out.
        if (s.code() == StatusCode::NotFound) s = Status::ok();
      }
      if (s && newIn) {
        // A unique tag adds no key it holds already, as the other engine.
        bool taken = false;
        if (t->def.unique) {
          nsx::Cursor c(&*t->tree);
          s = c.seekPrefix(newKey);
          taken = s && c.valid() && c.key() == newKey;
        }
        if (s && !taken) s = t->tree->insert(newKey, recNo);
      }
      if (!s) return st_.afterTreeFailure(s);
    }
  }
  if (after) writes_.push_back({st_.rowOffset(recNo), std::string(after, length)});
  changed_.push_back(recNo);
  return Status::ok();
}

void TableState::Change::setRowCount(uint32_t count) {
  count_ = count;
  countSet_ = true;
}

void TableState::Change::appendsAt(const nsx::NsxFile::TableEnd& end) {
  if (st_.index_.isOpen()) st_.index_.knowTableEnd(end);
}

Status TableState::Change::commit(WriteAhead* ahead) {
  if (countSet_) {
    // The row or rows first, the count that takes them in last. The end
    // mark right after the last row goes in the same write.
    const uint64_t end = st_.rowOffset(count_ + 1);
    nsx::NsxFile::TableWrite* last = writes_.empty() ? nullptr : &writes_.back();
    if (last && last->offset + last->bytes.size() == end)
      last->bytes.push_back(kDbfFileEnd);
    else
      writes_.push_back({end, std::string(1, kDbfFileEnd)});
    writes_.push_back({1, countAndToday(count_)});
  }
  Status s;
  if (st_.index_.isOpen()) {
    st_.index_.noteTable(countSet_ ? count_ : st_.rows_, st_.header_.stamp, deleted_);
    s = st_.index_.endChange(writes_, ahead);
  } else {
    // No rollback file holds these bytes' before-images: the caller's is
    // on the disk first.
    if (ahead) s = ahead->flush();
    for (const auto& w : writes_) {
      if (s) s = st_.dbf_.writeAt(w.offset, w.bytes);
    }
  }
  done_ = true;
  if (!s) {
    landedNothing();
    return st_.afterTreeFailure(s);
  }
  ++st_.indexVersion_;
  for (uint32_t r : changed_) st_.noteChanged(r);
  if (countSet_) {
    if (count_ < st_.rows_) st_.forgetRowsAfter(count_);
    st_.rows_ = count_;
  }
  return s;
}

// --- Building -------------------------------------------------------------------

Status TableState::addTag(const TagDef& def) {
  auto t = std::make_unique<TagRuntime>();
  t->def = def;
  t->def.name = cp949::upperAscii(def.name);
  if (t->def.name.empty() || t->def.name.size() > 10) {
    return Status::error(StatusCode::InvalidArgument,
                         QStringLiteral("태그 이름이 잘못되었습니다."));
  }
  Status s = Expression::compile(def.key, header_.fields, &t->key);
  if (s && !def.condition.empty()) s = Expression::compile(def.condition, header_.fields, &t->condition);
  if (!s) return s;
  if (s = keyWidthFits(t->key, def.key); !s) return s;
  if (!t->condition.isEmpty() && t->condition.type() != ValueType::Logical) {
    return Status::error(
        StatusCode::BadExpression,
        QStringLiteral("조건식이 논리값이 아닙니다: %1").arg(cp949::toQString(def.condition)));
  }
  t->width = t->key.width();
  t->builder = KeyBuilder(t->def.key, header_.fields, header_.offsets, &t->key);
  // Not built yet: keyed with the other tags added meanwhile by saveIndex().
  auto same = std::find_if(tags_.begin(), tags_.end(),
                           [&](const auto& x) { return x->def.name == t->def.name; });
  if (same != tags_.end())
    *same = std::move(t);
  else
    tags_.push_back(std::move(t));
  indexUnsaved_ = true;
  return Status::ok();
}

Status TableState::saveIndex() {
  std::vector<TagDef> defs;
  size_t kept = 0;
  for (const auto& t : tags_) {
    if (t->built() && kept == defs.size()) ++kept;
    defs.push_back(t->def);
  }
  Status s = rebuild(defs, kept);
  if (s) indexUnsaved_ = false;
  return s;
}

Status TableState::rebuildDamaged() {
  std::vector<TagDef> defs;
  for (const auto& t : tags_) defs.push_back(t->def);
  return rebuild(defs);
}

bool TableState::keepsTags(const std::vector<TagDef>& defs, size_t kept) const {
  if (kept == 0 || kept > defs.size() || readOnly_ || damaged_ || !index_.isOpen() ||
      index_.changeLeft() != nsx::NsxFile::ChangeLeft::None) {
    return false;
  }
  const nsx::FileHeader& h = index_.header();
  if (h.large || h.tags.size() != kept) return false;
  for (size_t i = 0; i < kept; ++i) {
    if (cp949::upperAscii(h.tags[i].name) != defs[i].name) return false;
  }
  return true;
}

Status TableState::rebuild(const std::vector<TagDef>& defs, size_t kept) {
  // Whoever writes rows takes the old file's lock: none can while the new
  // file is built from them.
  const bool holding = index_.isOpen() && !readOnly_;
  if (holding) {
    Status s = index_.beginReplacing(lockTimeout());
    if (!s) return s.code() == StatusCode::LockBusy ? indexNotRebuilt(indexPath_) : s;
  }
  auto release = [&] {
    if (holding) index_.abandonChange();
  };
  // The header is the file's now, read again under the lock.
  if (!holding || !keepsTags(defs, kept)) kept = 0;
  uint32_t count = 0;
  Status s = readRowCount(&count);
  TagList fresh;
  for (size_t i = kept; s && i < defs.size(); ++i) {
    auto t = std::make_unique<TagRuntime>();
    t->def = defs[i];
    s = Expression::compile(defs[i].key, header_.fields, &t->key);
    if (s) s = keyWidthFits(t->key, defs[i].key);
    if (s && !defs[i].condition.empty())
      s = Expression::compile(defs[i].condition, header_.fields, &t->condition);
    t->width = t->key.width();
    t->builder = KeyBuilder(t->def.key, header_.fields, header_.offsets, &t->key);
    fresh.push_back(std::move(t));
  }
  // Every row keyed once for all tags, each tag on its own thread, in runs
  // of as many rows as the budget holds.
  const size_t n = fresh.size();
  size_t perRow = 1;
  for (const auto& t : fresh) perRow += runBytesPerRow(t->width);
  const uint32_t perRun = uint32_t(std::clamp<size_t>(indexBuildBudget() / perRow, 1, UINT32_MAX));
  const bool spills = count > perRun;
  const uint32_t runRows = std::min(count, perRun);
  std::vector<KeyRuns> runs;
  std::vector<std::unique_ptr<char[]>> keys(n);
  std::vector<std::vector<uint8_t>> members(n);
  for (size_t i = 0; s && i < n; ++i) {
    runs.emplace_back(fresh[i]->width, fresh[i]->def.unique,
                      spills ? spillFolderOf(dbfPath_, readOnly_) : std::filesystem::path());
    keys[i].reset(new char[size_t(runRows) * size_t(fresh[i]->width)]);
    members[i].resize(runRows);
  }
  const size_t len = header_.rowLength;
  uint32_t deleted = 0;
  std::vector<Status> added(n);
  for (uint32_t first = 1; s && first <= count; first += runRows) {
    const uint32_t last = first + std::min(runRows, count - first + 1) - 1;
    s = forEachChunk(first, last, [&](uint32_t r, uint32_t rows, const char* base) {
      for (uint32_t i = 0; i < rows; ++i) deleted += base[i * len] == kRowDeleted;
      forEachParallel(n, [&](size_t t) {
        const TagRuntime& tag = *fresh[t];
        const size_t w = size_t(tag.width);
        std::string scratch;
        for (uint32_t i = 0; i < rows; ++i) {
          const char* row = base + i * len;
          tag.builder.buildInto(row, keys[t].get() + size_t(r - first + i) * w, w, &scratch);
          members[t][r - first + i] = tag.condition.isEmpty() || tag.condition.test(row);
        }
      });
      return Status::ok();
    });
    if (s) {
      forEachParallel(n, [&](size_t t) {
        added[t] = runs[t].add(keys[t].get(), members[t].data(), first, last - first + 1);
      });
    }
    for (size_t t = 0; s && t < n; ++t) s = added[t];
  }
  keys.clear();
  members.clear();
  const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<nsx::EntrySource*> lists;
  size_t mostRuns = 1;
  for (const KeyRuns& r : runs) mostRuns = std::max(mostRuns, r.runCount());
  // The merge reads every run through a buffer of its own, a quarter of
  // the budget for all tags merged at once.
  const size_t readBuffer = std::clamp<size_t>(
      indexBuildBudget() / 4 / (size_t(std::min<size_t>(size_t(threads), n)) * mostRuns + 1),
      size_t(16) << 10, size_t(1) << 20);
  for (KeyRuns& r : runs) lists.push_back(r.entries(readBuffer));
  std::vector<nsx::NewTag> newTags;
  for (size_t t = 0; s && t < n; ++t) {
    nsx::NewTag nt;
    nt.name = fresh[t]->def.name;
    nt.header.type = keyTypeOf(fresh[t]->key.type());
    nt.header.keyLength = fresh[t]->width;
    nt.header.unique = fresh[t]->def.unique;
    nt.header.descending = fresh[t]->def.descending;
    nt.header.key = fresh[t]->def.key;
    nt.header.condition = fresh[t]->def.condition;
    newTags.push_back(std::move(nt));
  }
  // A read-only folder gets a file of this process's own, elsewhere.
  const std::filesystem::path target =
      readOnly_ ? std::filesystem::temp_directory_path() /
                      ("pelmor-" + std::to_string(::getpid()) + "-" +
                       std::to_string(newStamp()) + ".nsx")
                : temporaryBeside(indexPath_);
  // The new file names the rows it was built from: a pack stopped after its
  // table and before its index is told by the old index's note.
  if (s) {
    const nsx::TableNote note{count, header_.stamp, 0, deleted};
    s = kept > 0 ? nsx::writeIndexFileAdding(target, indexPath_, index_.header(), newTags, lists, count,
                                             threads, note)
                 : nsx::writeIndexFile(target, newTags, lists, count, threads, note);
  }
  if (s && !readOnly_) {
    // Readers of the old file learn of the new one from its header, marked
    // before the new file takes its name, under the lock held throughout: a
    // rebuild killed at any instant leaves at the path the old file whole,
    // or marked (the next to use it rebuilds it), or the new one; never the
    // old one unmarked beside the new, which other PCs would go on using.
    if (holding) s = index_.markReplaced();
    if (s) s = renameFile(target, indexPath_);
    if (!s && holding) (void)index_.unmarkReplaced();
  }
  if (!s) {
    std::error_code ec;
    std::filesystem::remove(target, ec);
    release();
    return s;
  }
  release();
  nsx::NsxFile opened;
  s = nsx::NsxFile::open(readOnly_ ? target : indexPath_, &opened, false);
  if (s) s = markOpen(opened.fd(), indexPath_);
  if (readOnly_) {
    std::error_code ec;
    std::filesystem::remove(target, ec);
  }
  if (!s) return s;
  index_ = std::move(opened);
  index_.setTableFile(&dbf_, &rowsView_);
  ++epoch_;
  ++indexVersion_;
  if (count < rows_) forgetRowsAfter(count);
  rows_ = count;
  if (readOnly_) return loadTags();
  // Other processes may write it from its rename on.
  uint32_t now = count;
  s = loadTagsAndCount(&now);
  if (s && now > rows_) rows_ = now;
  return s;
}

}  // namespace xb
