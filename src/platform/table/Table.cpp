// Table cursors: opening, reading and writing fields, locks and commits.
#include "platform/table/Table.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/CodePage.h"
#include "platform/table/BeforeRead.h"
#include "platform/table/DamageNotice.h"
#include "platform/table/FieldCodec.h"
#include "platform/table/FilterCandidates.h"
#include "platform/table/locks/LockScheme.h"
#include "platform/table/locks/OpenMark.h"
#include "platform/table/memo/MemoConversion.h"
#include "platform/table/memo/MemoFormat.h"
#include "platform/table/TableImpl.h"

namespace xb {

namespace {

std::atomic<int64_t> gLockTimeoutMs{60000};
thread_local std::optional<std::chrono::milliseconds> tThreadLockTimeout;

Status unknownField(std::string_view name) {
  return Status::error(StatusCode::NotFound,
                       QStringLiteral("필드가 없습니다: %1").arg(cp949::toQString(name)));
}

Status wrongType(const FieldDef& f) {
  return Status::error(StatusCode::InvalidArgument,
                       QStringLiteral("필드 %1 의 형식(%2)에 맞지 않는 값입니다.")
                           .arg(QString::fromLatin1(f.name.c_str()))
                           .arg(QChar(f.type)));
}

const Layout& emptyLayout() {
  static const Layout empty;
  return empty;
}

}  // namespace

void setLockTimeout(std::chrono::milliseconds timeout) { gLockTimeoutMs = timeout.count(); }
std::chrono::milliseconds lockTimeout() {
  if (tThreadLockTimeout) return *tThreadLockTimeout;
  return std::chrono::milliseconds(gLockTimeoutMs.load());
}

ThreadLockTimeout::ThreadLockTimeout(std::optional<std::chrono::milliseconds> timeout)
    : previous_(tThreadLockTimeout) {
  tThreadLockTimeout = timeout;
}

ThreadLockTimeout::~ThreadLockTimeout() { tThreadLockTimeout = previous_; }

namespace {
MemoFaultHandler& memoFaultHandler() {
  static MemoFaultHandler handler;
  return handler;
}
}  // namespace

void setMemoFaultHandler(MemoFaultHandler handler) { memoFaultHandler() = std::move(handler); }

void reportMemoFault(const Status& failure) {
  if (memoFaultHandler()) memoFaultHandler()(failure);
}

std::string blankRow(const DbfHeader& header) {
  std::string row(header.rowLength, ' ');
  row[0] = kRowLive;
  // No memo value is ten zero bytes, as other engines read it.
  for (size_t i = 0; i < header.fields.size(); ++i) {
    if (header.fields[i].type == 'M') encodeMemoRef(MemoRef(), row.data() + header.offsets[i]);
  }
  return row;
}

// --- Impl helpers -------------------------------------------------------------

int Table::Impl::fieldIndexOf(std::string_view name) const {
  if (auto given = givenNames.find(name); given != givenNames.end()) return given->second;
  auto it = fieldByName.find(cp949::upperAscii(name));
  int index = it == fieldByName.end() ? -1 : it->second;
  // Names built from what the operator typed could grow this without end.
  constexpr size_t kMaxGivenNames = 512;
  if (givenNames.size() >= kMaxGivenNames) givenNames.clear();
  givenNames.emplace(std::string(name), index);
  return index;
}

Status Table::Impl::fieldToEdit(std::string_view name, int* index) const {
  if (!own.isOpen()) return notOpen();
  *index = fieldIndexOf(name);
  return *index < 0 ? namingFile(unknownField(name), path) : Status::ok();
}

Status Table::Impl::noRow() const {
  return Status::error(StatusCode::InvalidArgument,
                       QStringLiteral("현재 레코드가 없습니다. (%1)").arg(shownName(path)));
}

Status Table::Impl::lockBusy() const {
  return Status::error(
      StatusCode::LockBusy,
      QStringLiteral("다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오. (%1)")
          .arg(shownName(path)));
}

Status Table::Impl::notOpen() const {
  QString name = shownName(path);
  return Status::error(StatusCode::NotOpen,
                       name.isEmpty()
                           ? QStringLiteral("테이블이 열려 있지 않습니다.")
                           : QStringLiteral("테이블이 열려 있지 않습니다: %1").arg(name));
}

Status Table::Impl::sync(bool walking) {
  Status s = commitPending();
  if (!s) return s;
  if (!walking && readScopes == 0 && !holdingRead) beforeRead(path);
  walkSteps = walking ? walkSteps + 1 : 0;
  if (!walking) walkEntries = 0;
  onLastView = false;
  if (readScopes == 0) {
    s = st->refresh();
  } else if (walking && !tag() && walkSteps > kExactSteps && st->mayStepUnlocked()) {
    // A long walk in the file's order reads no index page: its steps go on
    // the last read's view as a tag walk's do (stepUnlocked()).
    onLastView = true;
  } else if (!holdingRead) {
    bool unlocked = false;
    s = readOptimistic ? st->beginReadOptimistic(&unlocked) : st->beginRead();
    holdingRead = s.isOk();
    readUnlocked = unlocked;
  }
  if (s && readScopes > 0 && tag()) s = st->freshTree(*tag());
  s = namingFile(s, path);
  if (!s) return s;
  visible.sync(*st, toldEveryChange());
  ahead.sync(*st, toldEveryChange());
  if (holdingRead && !filter.isEmpty() && !visible.narrowTried()) s = narrowFilter();
  return s;
}

Status Table::Impl::narrowFilter() {
  std::vector<uint32_t> candidates;
  bool found = false;
  Status s = filterCandidates(*st, filter, &candidates, &found);
  if (!s) return namingFile(st->afterTreeFailure(std::move(s)), path);
  visible.setNarrowTried();
  if (found) visible.narrow(st->rowCount(), candidates);
  return s;
}

const std::string& Table::Impl::currentKey() {
  if (keyBuilt) return key;
  keyBuilt = true;
  const TagRuntime* t = tag();
  if (!t || eof || row.empty()) {
    key.clear();
    return key;
  }
  bool member = false;
  TableState::keyOf(*t, row.data(), &key, &member);
  return key;
}

Status Table::Impl::land(uint32_t r, const char* bytes) {
  row.resize(st->rowLength());
  if (!bytes) bytes = rowAtHand(r);
  if (bytes) {
    std::memcpy(row.data(), bytes, row.size());
  } else {
    Status s = st->readRow(r, row.data());
    if (!s) return s;
  }
  recNo = r;
  bof = eof = false;
  keyCurrentRow();
  return Status::ok();
}

void Table::Impl::toEof() {
  recNo = st->rowCount() + 1;
  eof = true;
  row = blankRow(st->header());
  noKey();
}

bool Table::Impl::canWrite() const {
  if (readOnly) return false;
  return mode == OpenMode::Exclusive || tableLocked || locked.count(recNo) != 0;
}

Status Table::Impl::refuseReadOnly() const {
  if (!readOnly) return Status::ok();
  return Status::error(
      StatusCode::IoError,
      QStringLiteral("자료 폴더나 파일에 쓸 수 없어 읽기 전용으로 연 테이블입니다. "
                     "저장할 수 없습니다: %1")
          .arg(shownName(path)));
}

Status Table::Impl::requireWritable() const {
  if (Status s = refuseReadOnly(); !s) return s;
  if (eof || recNo == 0 || (recNo > st->rowCount() && recNo != reserved)) return noRow();
  if (!canWrite()) {
    return Status::error(
        StatusCode::InvalidArgument,
        QStringLiteral("레코드를 잠근 뒤에 수정할 수 있습니다. (%1)").arg(shownName(path)));
  }
  return Status::ok();
}

Status Table::Impl::writeRow(uint32_t r, std::string& bytes,
                             std::map<int, std::string>* pendingMemos, WriteAhead* writeAhead) {
  const int lockFd = own.fd();
  if (pendingMemos && !pendingMemos->empty()) {
    if (!st->hasMemo()) return unknownField("memo");
    if (!locks::lockWaiting(lockFd, locks::kMemoLock, 1, locks::Kind::Exclusive, lockTimeout())) {
      return lockBusy();
    }
    std::vector<MemoFile::Value> values;
    for (const auto& [index, text] : *pendingMemos) values.push_back({kMemoText, text});
    std::vector<MemoRef> refs;
    Status s = st->memo().append(values, &refs);
    locks::unlock(lockFd, locks::kMemoLock, 1);
    if (!s) return s;
    size_t next = 0;
    for (const auto& [index, text] : *pendingMemos) {
      encodeMemoRef(refs[next++], bytes.data() + fieldOffset(index));
    }
    pendingMemos->clear();
  }
  // The row, its keys and an appended row's count in one change; once
  // more when it met a damaged index, which landed nothing and which the
  // second change's begin builds anew.
  Status s;
  for (int attempt = 0; attempt < 2; ++attempt) {
    TableState::Change change(*st);
    s = change.begin();
    if (s) s = change.put(r, bytes.data());
    if (s && r == reserved) {
      change.setRowCount(r);
      if (reservedEnd && attempt == 0) change.appendsAt(*reservedEnd);
    }
    if (s) s = change.commit(writeAhead);
    if (s.code() != StatusCode::Corrupt || !st->indexDamaged()) break;
  }
  if (!s) return s;
  if (r != reserved) return Status::ok();
  // Beyond the header count the row was nobody's until the count took it
  // in: a writer killed before that left no row behind.
  reserved = 0;
  reservedEnd.reset();
  locks::unlock(lockFd, locks::kAppendLock, 1);
  return Status::ok();
}

Status Table::Impl::commitPending(WriteAhead* writeAhead) {
  if (!dirty) return Status::ok();
  Status s = requireWritable();
  if (!s) return s;
  s = writeRow(recNo, row, &memos, writeAhead);
  if (!s) return namingFile(s, path);
  dirty = false;
  keyCurrentRow();
  return Status::ok();
}

Status Table::Impl::reserveRow(uint32_t* r) {
  const int fd = own.fd();
  const bool rowLock = mode == OpenMode::Shared && !tableLocked;
  auto deadline = std::chrono::steady_clock::now() + lockTimeout();
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!locks::lockWaiting(fd, locks::kAppendLock, 1, locks::Kind::Exclusive,
                            std::max(left, std::chrono::milliseconds(0)))) {
      return lockBusy();
    }
    // A writer that died inside a change may have counted a row its
    // change's take-back removes: taken back first (refresh()), then the
    // count read. Whoever else changes the count holds the append lock:
    // with no change left in the index, the count stands as read.
    uint32_t count = 0;
    Status s = st->changeMayBeLeft() ? st->refresh() : Status::ok();
    if (s) s = st->readRowCount(&count, nullptr, &reservedEnd);
    *r = count + 1;
    if (s && rowLock && !locks::tryLock(fd, locks::recordOffset(*r), 1, locks::Kind::Exclusive)) {
      // Never wait for a row under the append lock: the row's holder (a
      // table lock, maybe a cursor of this very thread) may be waiting for
      // the append lock. Let go and try again.
      locks::unlock(fd, locks::kAppendLock, 1);
      if (std::chrono::steady_clock::now() >= deadline) return lockBusy();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (!s) {
      locks::unlock(fd, locks::kAppendLock, 1);
      return s;
    }
    if (rowLock) locked.insert(*r);
    return Status::ok();
  }
}

void Table::Impl::abandonReserved() {
  if (reserved == 0) return;
  locks::unlock(own.fd(), locks::kAppendLock, 1);
  if (locked.erase(reserved) != 0) locks::unlock(own.fd(), locks::recordOffset(reserved), 1);
  reserved = 0;
  reservedEnd.reset();
  dirty = false;
  memos.clear();
  toEof();
}

void Table::Impl::discardPending() {
  if (reserved != 0) return abandonReserved();
  dirty = false;
  memos.clear();
  if (eof || recNo == 0 || recNo > st->rowCount()) {
    row = blankRow(st->header());
    return;
  }
  if (!land(recNo)) toEof();
}

void Table::Impl::releaseRow(uint32_t r) {
  if (remote) {
    (void)remote->call(served::Op::UnlockRow, {int64_t(r)});
  } else if (own.isOpen() && locked.erase(r) != 0) {
    locks::unlock(own.fd(), locks::recordOffset(r), 1);
  }
}

void Table::Impl::releaseLocks() {
  if (!own.isOpen()) return;
  abandonReserved();
  if (tableLocked) {
    locks::unlock(own.fd(), locks::kTableLock, locks::kTableSpan);
  } else {
    for (uint32_t r : locked) locks::unlock(own.fd(), locks::recordOffset(r), 1);
  }
  locked.clear();
  tableLocked = false;
}

void Table::Impl::closeFiles() {
  releaseLocks();
  own.close();  // drops the open lock too
  st.reset();
  readOnly = false;
  fieldByName.clear();
  givenNames.clear();
  filter = Expression();
  filterText.clear();
  visible = VisibleRows();
  ahead = RowReadAhead();
  rowSet.clear();
  hasRowSet = false;
  scopeOrder = 0;
  order = 0;
  recNo = 0;
  bof = eof = true;
  dirty = false;
  memos.clear();
  row.clear();
  noKey();
}

// --- Opening -------------------------------------------------------------------

Table::Table() : d_(std::make_unique<Impl>()) {}
Table::~Table() { close(); }

Status Table::open(const std::filesystem::path& dbf, OpenMode mode) {
  close();
  const bool markedReadOnly = isFolderReadOnly(dbf.parent_path());
  // Data folders of earlier builds keep their memos: converted once, here.
  Status s = markedReadOnly ? Status::ok() : convertEarlierMemoLayout(dbf);
  if (!s) return s;
  for (int attempt = 0;; ++attempt) {
    s = FileHandle::openExisting(dbf, markedReadOnly, &d_->own);
    if (!s) return s;
    // A file that can only be read is never held alone: an exclusive lock
    // needs a descriptor open for writing.
    if (d_->own.readOnly()) mode = OpenMode::Shared;
    auto kind = mode == OpenMode::Exclusive ? locks::Kind::Exclusive : locks::Kind::Shared;
    if (!locks::tryLock(d_->own.fd(), locks::kOpenLock, 1, kind)) {
      d_->own.close();
      return notExclusive(dbf);
    }
    // The other engine's mark: it has the table to itself, or (for our
    // exclusive use) open at all.
    if (!locks::markOpen(d_->own.fd(), kind)) {
      d_->own.close();
      return openByOtherProgram(dbf);
    }
    // A pack or zap elsewhere may have renamed a new file over the path
    // between our open and our lock: then the lock guards the old file.
    struct stat st;
    if (::stat(dbf.c_str(), &st) == 0 && uint64_t(st.st_ino) == d_->own.inode()) break;
    d_->own.close();
    if (attempt == 5) return notExclusive(dbf);
  }
  d_->path = dbf;
  d_->mode = mode;
  d_->readOnly = d_->own.readOnly();
  s = TableState::acquire(dbf, d_->own, d_->readOnly, mode == OpenMode::Exclusive, &d_->st);
  if (s) s = d_->st->refresh();
  if (!s) {
    d_->closeFiles();
    return namingFile(s, dbf);
  }
  if (mode == OpenMode::Shared) tellIfCutShort(*d_->st);
  const Layout& fields = d_->st->header().fields;
  for (size_t i = 0; i < fields.size(); ++i)
    d_->fieldByName[cp949::upperAscii(fields[i].name)] = int(i);
  d_->toEof();
  d_->bof = true;
  return goTop();
}

void Table::close() {
  if (d_->remote) {
    d_->remote.reset();  // the server drops the cursor's edit and locks
    d_->closeFiles();
    return;
  }
  if (!d_->own.isOpen()) return;
  // A pending edit is dropped with the files below (closeFiles()).
  // Tags built under exclusive use reach the disk at the latest now.
  if (d_->mode == OpenMode::Exclusive && d_->st->indexUnsaved()) (void)d_->st->saveIndex();
  d_->closeFiles();
}

bool Table::isOpen() const { return d_->own.isOpen() || d_->remote; }
bool Table::isReadOnly() const { return d_->remote ? d_->remote->readOnly() : d_->readOnly; }
OpenMode Table::mode() const { return d_->mode; }
const std::filesystem::path& Table::path() const { return d_->path; }
bool Table::hasIndexFile() const {
  return d_->remote ? d_->remote->hasIndexFile() : d_->st && d_->st->hasIndexFile();
}

// --- Layout ----------------------------------------------------------------------

const Layout& Table::layout() const { return d_->hasFields() ? d_->header().fields : emptyLayout(); }
int Table::fieldCount() const { return int(layout().size()); }
int Table::fieldIndex(std::string_view name) const {
  return d_->hasFields() ? d_->fieldIndexOf(name) : -1;
}
char Table::fieldType(std::string_view name) const {
  int i = fieldIndex(name);
  return i < 0 ? 0 : layout()[size_t(i)].type;
}

// --- Reading -----------------------------------------------------------------------

std::string Table::getString(int index) const {
  const FieldDef* f = d_->hasFields() ? d_->field(index) : nullptr;
  if (!f || d_->row.empty()) return std::string();
  if (f->type == 'M') return getMemo(f->name);
  return std::string(field::raw(d_->row.data(), d_->fieldOffset(index), *f));
}

std::string_view Table::fieldBytes(int index) const {
  const FieldDef* f = d_->hasFields() ? d_->field(index) : nullptr;
  if (!f || d_->row.empty() || f->type == 'M') return {};
  return field::raw(d_->row.data(), d_->fieldOffset(index), *f);
}

std::string Table::getString(std::string_view name) const { return getString(fieldIndex(name)); }

std::string Table::getTrimmed(std::string_view name) const {
  return field::trimRight(getString(name));
}

int64_t Table::getInt(std::string_view name) const {
  double v = getDouble(name);
  return std::isfinite(v) ? int64_t(std::trunc(v)) : 0;
}

double Table::getDouble(std::string_view name) const {
  int i = fieldIndex(name);
  const FieldDef* f = d_->hasFields() ? d_->field(i) : nullptr;
  if (!f || d_->row.empty() || f->type == 'M') return 0;
  return field::number(field::raw(d_->row.data(), d_->fieldOffset(i), *f));
}

bool Table::getBool(std::string_view name) const {
  int i = fieldIndex(name);
  const FieldDef* f = d_->hasFields() ? d_->field(i) : nullptr;
  if (!f || d_->row.empty()) return false;
  return field::logical(field::raw(d_->row.data(), d_->fieldOffset(i), *f));
}

std::string Table::getMemo(std::string_view name) const {
  std::string text;
  if (Status s = readMemo(name, &text); !s) {
    reportMemoFault(s);
    text.clear();
  }
  return text;
}

Status Table::readMemo(std::string_view name, std::string* text) const {
  if (d_->remote) return d_->remote->readMemo(name, text);
  text->clear();
  int i = fieldIndex(name);
  const FieldDef* f = d_->hasFields() ? d_->field(i) : nullptr;
  if (!f || f->type != 'M' || d_->row.empty() || !d_->st->hasMemo()) return Status::ok();
  auto pending = d_->memos.find(i);
  if (pending != d_->memos.end()) {
    *text = pending->second;
    return Status::ok();
  }
  MemoRef ref = decodeMemoRef(field::raw(d_->row.data(), d_->fieldOffset(i), *f));
  // Numbers, dates, logicals and arrays other engines store show blank and
  // stay as they are (see setMemo()).
  if (ref.none() || !ref.isText()) return Status::ok();
  return namingFile(d_->st->memo().read(ref, text), d_->path);
}

// --- Writing -----------------------------------------------------------------------

Status Table::appendBlank() {
  if (d_->remote) return d_->remote->call(served::Op::AppendBlank);
  if (!isOpen()) return d_->notOpen();
  if (Status refused = d_->refuseReadOnly(); !refused) return refused;
  // The pending edit goes first; catching up waits for the append lock
  // (reserveRow()).
  Status s = d_->commitPending();
  if (!s) return s;
  uint32_t r = 0;
  s = d_->reserveRow(&r);
  if (!s) return s;
  d_->reserved = r;
  d_->recNo = r;
  d_->bof = d_->eof = false;
  d_->row = blankRow(d_->st->header());
  d_->noKey();
  d_->memos.clear();
  d_->dirty = true;  // a blank row committed as it is is still a row
  return Status::ok();
}

Status Table::lock() {
  if (d_->remote) return d_->remote->call(served::Op::Lock);
  if (!isOpen()) return d_->notOpen();
  if (Status refused = d_->refuseReadOnly(); !refused) return refused;
  if (d_->eof || d_->recNo == 0) return d_->noRow();
  if (d_->canWrite() && d_->mode == OpenMode::Shared) return Status::ok();
  if (d_->mode == OpenMode::Exclusive) return Status::ok();
  const locks::Turn turn = d_->locked.empty() ? locks::Turn::InLine : locks::Turn::Holding;
  if (!locks::lockWaiting(d_->own.fd(), locks::recordOffset(d_->recNo), 1, locks::Kind::Exclusive,
                          lockTimeout(), turn)) {
    return d_->lockBusy();
  }
  d_->locked.insert(d_->recNo);
  // The row as the last holder left it, so an edit builds on it.
  Status s = d_->st->refresh();
  if (s && d_->recNo > d_->st->rowCount()) {
    // Dropped meanwhile (dropLastRow(), also a dead unit's append taken
    // back by another PC): its bytes are cut off the file, and an edit
    // would put keys of a row beyond the count in the tags.
    locks::unlock(d_->own.fd(), locks::recordOffset(d_->recNo), 1);
    d_->locked.erase(d_->recNo);
    d_->toEof();
    return d_->noRow();
  }
  if (s) s = d_->land(d_->recNo);
  return namingFile(s, d_->path);
}

Status Table::settleIndex() {
  // A served table's cursor lives in the server, which catches up the same
  // way at its next call.
  if (d_->remote) return Status::ok();
  if (!isOpen()) return d_->notOpen();
  // The read's begin takes back a hot rollback, or mends the index.
  return namingFile(d_->st->refresh(), d_->path);
}

Status Table::lockTable() {
  if (d_->remote) return d_->remote->call(served::Op::LockTable);
  if (!isOpen()) return d_->notOpen();
  if (Status refused = d_->refuseReadOnly(); !refused) return refused;
  if (d_->mode == OpenMode::Exclusive || d_->tableLocked) return Status::ok();
  // A reserved row holds the append lock, under which nobody waits for rows.
  if (d_->reserved != 0) {
    Status s = d_->commitPending();
    if (!s) return s;
  }
  const locks::Turn turn = d_->locked.empty() ? locks::Turn::InLine : locks::Turn::Holding;
  if (!locks::lockWaiting(d_->own.fd(), locks::kTableLock, locks::kTableSpan,
                          locks::Kind::Exclusive, lockTimeout(), turn)) {
    return d_->lockBusy();
  }
  d_->tableLocked = true;
  d_->locked.clear();
  Status s = d_->st->refreshWithCount();
  if (s && !d_->eof && d_->recNo >= 1 && d_->recNo <= d_->st->rowCount()) s = d_->land(d_->recNo);
  return namingFile(s, d_->path);
}

Status Table::unlock() {
  if (d_->remote) return d_->remote->call(served::Op::Unlock);
  if (!isOpen()) return d_->notOpen();
  Status s = d_->commitPending();
  d_->releaseLocks();
  return s;
}

// The server writes a served table's row: the caller's before-image goes
// to the disk before it is asked.
static Status flushBeforeServer(WriteAhead* writeAhead) {
  return writeAhead ? writeAhead->flush() : Status::ok();
}

Status Table::commit(WriteAhead* writeAhead) {
  if (d_->remote) {
    Status s = flushBeforeServer(writeAhead);
    return s ? d_->remote->call(served::Op::Commit) : s;
  }
  if (!isOpen()) return d_->notOpen();
  return d_->commitPending(writeAhead);
}

void Table::discard() {
  if (d_->remote) {
    (void)d_->remote->call(served::Op::Discard);
    return;
  }
  if (isOpen()) d_->discardPending();
}

namespace {
template <typename F>
Status editField(Table::Impl* d, int index, F edit) {
  const FieldDef* f = d->st ? d->field(index) : nullptr;
  if (!f) return unknownField("?");
  Status s = d->requireWritable();
  if (!s) return s;
  s = edit(*f, d->fieldOffset(index));
  if (s) d->dirty = true;
  return namingFile(s, d->path);
}

// editField on the field called `name`.
template <typename F>
Status editNamedField(Table::Impl* d, std::string_view name, F edit) {
  int i = -1;
  Status known = d->fieldToEdit(name, &i);
  if (!known) return known;
  return editField(d, i, edit);
}
}  // namespace

Status Table::setString(std::string_view name, std::string_view value) {
  if (d_->remote) return d_->remote->call(served::Op::SetString, {std::string(name), std::string(value)});
  int i = -1;
  Status known = d_->fieldToEdit(name, &i);
  if (!known) return known;
  if (layout()[size_t(i)].type == 'M') return setMemo(name, value);
  return editField(d_.get(), i, [&](const FieldDef& f, uint32_t off) -> Status {
    if (f.type == 'N') {
      std::string t = field::trimRight(value);
      size_t start = t.find_first_not_of(' ');
      t = start == std::string::npos ? std::string() : t.substr(start);
      if (t.empty()) {
        std::memset(d_->row.data() + off, ' ', size_t(f.width));
        return Status::ok();
      }
      char* end = nullptr;
      double v = std::strtod(t.c_str(), &end);
      if (end == t.c_str() || *end != '\0') return wrongType(f);
      return field::putNumber(d_->row.data(), off, f, v);
    }
    if (f.type == 'L') {
      field::putLogical(d_->row.data(), off, f, field::logical(value));
      return Status::ok();
    }
    field::putText(d_->row.data(), off, f, value);
    return Status::ok();
  });
}

Status Table::setInt(std::string_view name, int64_t value) {
  if (d_->remote) return d_->remote->call(served::Op::SetInt, {std::string(name), value});
  return editNamedField(d_.get(), name, [&](const FieldDef& f, uint32_t off) -> Status {
    if (f.type == 'N') return field::putInteger(d_->row.data(), off, f, value);
    if (f.type == 'C') {
      std::string text = std::to_string(value);
      if (text.size() > size_t(f.width)) return field::putInteger(d_->row.data(), off, f, value);
      field::putText(d_->row.data(), off, f, text);
      return Status::ok();
    }
    return wrongType(f);
  });
}

Status Table::setDouble(std::string_view name, double value) {
  if (d_->remote) return d_->remote->call(served::Op::SetDouble, {std::string(name), value});
  return editNamedField(d_.get(), name, [&](const FieldDef& f, uint32_t off) -> Status {
    if (f.type != 'N') return wrongType(f);
    return field::putNumber(d_->row.data(), off, f, value);
  });
}

Status Table::setBool(std::string_view name, bool value) {
  if (d_->remote) return d_->remote->call(served::Op::SetBool, {std::string(name), value});
  return editNamedField(d_.get(), name, [&](const FieldDef& f, uint32_t off) -> Status {
    if (f.type != 'L') return wrongType(f);
    field::putLogical(d_->row.data(), off, f, value);
    return Status::ok();
  });
}

Status Table::setMemo(std::string_view name, std::string_view text) {
  if (d_->remote) return d_->remote->call(served::Op::SetMemo, {std::string(name), std::string(text)});
  int i = -1;
  Status known = d_->fieldToEdit(name, &i);
  if (!known) return known;
  const FieldDef& f = layout()[size_t(i)];
  if (f.type == 'M' && d_->memos.count(i) == 0 && !d_->row.empty()) {
    // The value it holds already is no edit: a value shown blank (another
    // engine's number or date, an unreadable memo) saved back unchanged
    // keeps its bytes.
    std::string now;
    (void)readMemo(name, &now);
    if (now == text) return d_->requireWritable();
  }
  return editField(d_.get(), i, [&](const FieldDef& f, uint32_t) -> Status {
    if (f.type != 'M') return wrongType(f);
    d_->memos[i] = std::string(text);
    return Status::ok();
  });
}

// Sets the deletion mark of the current (locked) row.
static Status markRow(const Table& t, Table::Impl* d, char mark, WriteAhead* writeAhead = nullptr) {
  if (!t.isOpen()) return d->notOpen();
  Status s = d->requireWritable();
  if (!s) return s;
  d->row[0] = mark;
  d->dirty = true;
  return d->commitPending(writeAhead);
}

Status Table::deleteRecord(WriteAhead* writeAhead) {
  if (d_->remote) {
    Status s = flushBeforeServer(writeAhead);
    return s ? d_->remote->call(served::Op::DeleteRecord) : s;
  }
  return markRow(*this, d_.get(), kRowDeleted, writeAhead);
}

Status Table::recall() {
  if (d_->remote) return d_->remote->call(served::Op::Recall);
  return markRow(*this, d_.get(), kRowLive);
}

}  // namespace xb
