// The unit of work: ordered locks, an undo log on disk, write-through rows
// and rollback.
#include "data/units/UnitOfWork.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "data/units/DurableFiles.h"
#include "data/units/IntentPool.h"
#include "data/units/LockDeadline.h"
#include "data/units/NumberAllocator.h"
#include "data/units/RowUndo.h"
#include "data/units/UnitRecovery.h"
#include "platform/CodePage.h"
#include "platform/table/ChangeOwner.h"

namespace fs = std::filesystem;

namespace data {

namespace {

std::atomic<UnitOfWork::WritePointHook> gHook{nullptr};
std::atomic<UnitOfWork::LockWaitHook> gWaitHook{nullptr};

void reach(UnitOfWork::WritePoint point) {
  if (UnitOfWork::WritePointHook hook = gHook.load()) hook(point);
}

QString nameOf(const xb::Table& t) { return cp949::toQString(t.path().filename().string()); }

xb::Status busy(const xb::Table& t) {
  return xb::Status::error(
      xb::StatusCode::LockBusy,
      QStringLiteral("다른 사용자가 사용 중인 자료입니다. 잠시 후 다시 시도하십시오. (%1)")
          .arg(nameOf(t)));
}

xb::Status invalid(const QString& text) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, text);
}

// The table file's name below the data folder; false when it lies outside
// or its intent record could not name it.
bool relativeName(const fs::path& folder, const fs::path& file, std::string* out) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  const fs::path full = fs::weakly_canonical(file, ec);
  const fs::path rel = full.lexically_relative(base);
  if (rel.empty() || *rel.begin() == ".." || rel.is_absolute()) return false;
  *out = rel.generic_string();
  return intent::safeName(*out);  // what its intent record can name
}

// The current row, which must be there and live.
xb::Status currentRowOf(xb::Table& t) {
  if (!t.isOpen() || t.eof() || t.recNo() == 0) {
    return invalid(QStringLiteral("현재 레코드가 없습니다. (%1)").arg(nameOf(t)));
  }
  if (t.deleted()) {
    return xb::Status::error(
        xb::StatusCode::NotFound,
        QStringLiteral("다른 사용자가 삭제한 자료입니다. (%1)").arg(nameOf(t)));
  }
  return xb::Status::ok();
}

// The row as the cursor's buffer holds it, edits not yet written included:
// the engine's raw row is the stored one. A memo's block is known only once
// written, so memo fields keep their bytes from `stored` (no memo, ten zero
// bytes, when the row is not stored yet); the recovery compares rows
// without them.
std::string pendingImage(const xb::Table& t, std::string_view stored) {
  std::string row(1, t.deleted() ? '*' : ' ');
  for (int i = 0; i < t.fieldCount(); ++i) {
    const xb::FieldDef& f = t.layout()[size_t(i)];
    if (f.type != 'M') {
      row += t.getString(i);
    } else if (stored.size() >= row.size() + size_t(f.width)) {
      row += stored.substr(row.size(), size_t(f.width));
    } else {
      row += std::string(size_t(f.width), '\0');
    }
  }
  return row;
}

}  // namespace

void UnitOfWork::setWritePointHook(WritePointHook hook) { gHook = hook; }
void UnitOfWork::setLockWaitHook(LockWaitHook hook) { gWaitHook = hook; }

UnitOfWork::UnitOfWork(fs::path dataFolder) : folder_(std::move(dataFolder)) {}

UnitOfWork::~UnitOfWork() {
  if (state_ == State::Active) (void)rollBack();
}

void UnitOfWork::declare(Claim claim) {
  if (state_ == State::Declaring) {
    claims_.push_back(std::move(claim));
    return;
  }
  // A lock declared too late would not be in the order: the unit ends.
  if (state_ == State::Active) (void)rollBack();
  state_ = State::Ended;
}

void UnitOfWork::lockTable(xb::Table& t) { declare({&t, {}, {}, true, 0}); }
void UnitOfWork::lockRow(xb::Table& t, uint32_t recNo) { declare({&t, {}, {}, false, recNo}); }
void UnitOfWork::lockAppends(xb::Table& t) { declare({&t, {}, {}, false, 0, true}); }

xb::Status UnitOfWork::begin() {
  if (state_ != State::Declaring) return invalid(QStringLiteral("작업을 이미 시작했습니다."));
  state_ = State::Ended;
  const LockClock::time_point asked = LockClock::now();
  // Dead units' files whose tables are free are taken back whole at once;
  // what they wrote under busy tables waits for whoever locks it.
  if (xb::Status s = recoverAbandonedUnits(folder_, false);
      !s && s.code() != xb::StatusCode::LockBusy)
    return s;
  for (Claim& c : claims_) {
    if (!c.table->isOpen()) return invalid(QStringLiteral("테이블이 열려 있지 않습니다."));
    if (!relativeName(folder_, c.table->path(), &c.name)) {
      return invalid(QStringLiteral("자료 폴더 밖의 테이블입니다: %1").arg(nameOf(*c.table)));
    }
    c.order = cp949::upperAscii(c.name);
  }
  std::sort(claims_.begin(), claims_.end(), [](const Claim& a, const Claim& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.whole != b.whole) return a.whole;
    return a.recNo < b.recNo;
  });
  for (size_t i = 1; i < claims_.size(); ++i) {
    const Claim& a = claims_[i - 1];
    const Claim& b = claims_[i];
    if (a.table != b.table && a.order == b.order) {
      return invalid(
          QStringLiteral("한 테이블을 두 커서로 잠글 수 없습니다: %1").arg(nameOf(*a.table)));
    }
  }
  // The intent file is made before the first lock, so that no other PC
  // waits while the folder gets a new name. Safe: the file holds no record
  // until a row is about to be written under the locks, and a unit killed
  // before that leaves a file with nothing to undo, which every recovery
  // removes (and which holds no table lock meanwhile).
  if (!claims_.empty()) {
    if (xb::Status s = takeIntentFile(folder_, claims_.front().table->path(), &intent_); !s)
      return s;
  }
  xb::Status s = lockAndRecover(asked + xb::lockTimeout());
  if (LockWaitHook hook = gWaitHook.load()) {
    hook(std::chrono::duration_cast<std::chrono::microseconds>(LockClock::now() - asked),
         slowestLock_);
  }
  if (!s) {
    releaseLocks();
    dropIntentFile();
    return s;
  }
  state_ = State::Active;
  return xb::Status::ok();
}

xb::Status UnitOfWork::lockAndRecover(LockClock::time_point deadline) {
  if (claims_.empty()) return xb::Status::ok();
  std::vector<HeldLock> held;
  for (const Claim& c : claims_) held.push_back({c.table, c.name, c.whole, c.recNo, c.appends});
  for (;;) {
    if (xb::Status s = takeLocks(deadline); !s) return s;
    bool recovering = false, moved = false;
    if (xb::Status s = recoverUnderLocks(folder_, held, intent_->path(), &recovering, &moved); !s)
      return s;
    if (!recovering) {
      for (const Claim& c : claims_) {
        if (!moved || c.whole || c.appends) continue;
        if (xb::Status s = c.table->goTo(c.recNo); !s) return s;
      }
      return xb::Status::ok();
    }
    releaseLocks();
    if (LockClock::now() >= deadline) return busy(*claims_.front().table);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

xb::Status UnitOfWork::takeLocks(LockClock::time_point deadline) {
  std::set<const xb::Table*> whole;
  LockClock::duration longest{};
  for (const Claim& c : claims_) {
    xb::Table& t = *c.table;
    if (whole.count(&t) || c.appends) continue;  // its rows come with the table
    const LockClock::time_point asked = LockClock::now();
    xb::Status s = lockBy(deadline, [&]() -> xb::Status {
      if (c.whole) return t.lockTable();
      if (xb::Status g = t.goTo(c.recNo); !g) return g;
      return t.lock();
    });
    if (LockClock::now() - asked >= longest) {
      longest = LockClock::now() - asked;
      slowestLock_ = c.name;
    }
    if (s.code() == xb::StatusCode::LockBusy) return busy(t);
    if (!s) return s;
    if (c.whole) whole.insert(&t);
  }
  return xb::Status::ok();
}

bool UnitOfWork::holdsWhole(const xb::Table& t) const {
  return std::any_of(claims_.begin(), claims_.end(),
                     [&](const Claim& c) { return c.table == &t && c.whole; });
}

void UnitOfWork::releaseLocks() {
  std::set<xb::Table*> done;
  for (const Claim& c : claims_) {
    if (!done.insert(c.table).second || !c.table->isOpen()) continue;
    c.table->discard();  // an edit that bypassed the unit has no undo record
    (void)c.table->unlock();
  }
}

xb::Status UnitOfWork::requireActive() const {
  if (state_ == State::Active) return xb::Status::ok();
  return invalid(state_ == State::Declaring ? QStringLiteral("작업을 시작하기 전입니다.")
                                            : QStringLiteral("이미 끝난 작업입니다."));
}

xb::Status UnitOfWork::requireHeld(xb::Table& t, bool whole, std::string* name) const {
  for (const Claim& c : claims_) {
    if (c.table != &t) continue;
    *name = c.name;
    if (c.whole || (whole && c.appends) || (!whole && !c.appends && c.recNo == t.recNo()))
      return xb::Status::ok();
  }
  return invalid(whole
                     ? QStringLiteral("테이블을 잠그지 않고 추가할 수 없습니다: %1").arg(nameOf(t))
                     : QStringLiteral("잠그지 않은 자료는 수정할 수 없습니다: %1").arg(nameOf(t)));
}

xb::Status UnitOfWork::update(xb::Table& t, const RowChange& change) {
  return changeCurrentRow(t, change, intent::Kind::Update);
}

xb::Status UnitOfWork::remove(xb::Table& t, const RowChange& change) {
  return changeCurrentRow(t, change, intent::Kind::Remove);
}

xb::Status UnitOfWork::changeCurrentRow(xb::Table& t, const RowChange& change, intent::Kind kind) {
  if (xb::Status s = requireActive(); !s) return s;
  std::string name;
  xb::Status s = currentRowOf(t);
  if (s) s = requireHeld(t, false, &name);
  if (s) s = change.checkGuards(t);
  if (!s) return fail(s);
  std::string before = t.rowBytes();
  if (s = change.applyValues(t); !s) {
    t.discard();
    return fail(s);
  }
  std::string after = pendingImage(t, before);
  if (kind == intent::Kind::Remove) after[0] = '*';
  return writeRow(t, {kind, t.recNo(), name, std::move(before), std::move(after)});
}

xb::Status UnitOfWork::append(xb::Table& t, const RowChange& change) {
  if (xb::Status s = requireActive(); !s) return s;
  std::string name;
  xb::Status s = requireHeld(t, true, &name);
  if (s) s = t.appendBlank();
  if (!s) return fail(s);
  if (s = change.applyValues(t); !s) {
    t.discard();
    return fail(s);
  }
  return writeRow(t, {intent::Kind::Append, t.recNo(), name, {}, pendingImage(t, t.rowBytes())});
}

xb::Status UnitOfWork::appendNumbered(xb::Table& t, std::string_view keyField,
                                      const RowChange& change, std::string* number) {
  if (xb::Status s = requireActive(); !s) return s;
  std::string name;
  xb::Status s = requireHeld(t, true, &name);
  if (s) s = nextNumber(t, keyField, number);
  if (!s) return fail(s);
  RowChange keyed = change;
  keyed.setText(keyField, *number);
  return append(t, keyed);
}

xb::Status UnitOfWork::writeRow(xb::Table& t, intent::Record record) {
  reach(WritePoint::BeforeUndoRecord);
  xb::WriteAhead flush;
  xb::Status s = intent_->append(record, &flush);
  if (!s) {
    t.discard();
    return fail(s);
  }
  reach(WritePoint::AfterUndoRecord);
  const bool removing = record.kind == intent::Kind::Remove;
  written_.push_back({&t, std::move(record)});
  reach(WritePoint::BeforeRowWrite);
  // The record reaches the disk with the row's own flushes, before the row
  // could stay there without another before-image.
  {
    xb::OwnedChanges owned(intent_->owner());
    s = removing ? t.deleteRecord(&flush) : t.commit(&flush);
  }
  // A write that ended without flushing it (nothing to write, or failed
  // before its flushes) leaves it for nobody: the next record must never
  // reach the disk before this one.
  if (xb::Status flushed = flush.flush(); s && !flushed) s = flushed;
  if (!s) {
    t.discard();
    return fail(intent_->asSaveError(s));
  }
  reach(WritePoint::AfterRowWrite);
  return xb::Status::ok();
}

xb::Status UnitOfWork::commit() {
  if (xb::Status s = requireActive(); !s) return s;
  const bool wrote = !written_.empty();
  if (wrote) {
    // Everything written on the disk before the commit point is.
    if (xb::Status s = flushUnitTables(writtenTables()); !s) return fail(s);
    reach(WritePoint::BeforeCommitPoint);
    // On the disk before the locks go: nobody builds on a unit the disk
    // could still take back.
    if (xb::Status s = intent_->markEmpty(); !s) return fail(s);
    reach(WritePoint::AfterCommitPoint);
  }
  written_.clear();
  releaseLocks();
  state_ = State::Ended;
  dropIntentFile();
  return xb::Status::ok();
}

std::vector<const xb::Table*> UnitOfWork::writtenTables() const {
  std::vector<const xb::Table*> tables;
  for (const Written& w : written_) {
    if (std::find(tables.begin(), tables.end(), w.table) == tables.end()) tables.push_back(w.table);
  }
  return tables;
}

void UnitOfWork::dropIntentFile() { returnIntentFile(folder_, std::move(intent_)); }

xb::Status UnitOfWork::fail(xb::Status cause) {
  if (state_ != State::Active) return cause;
  xb::Status undone = rollBack();
  if (undone) return cause;
  return xb::Status::error(
      cause.code(),
      cause.message() + QStringLiteral("\n되돌리지 못한 변경이 있습니다: ") + undone.message());
}

xb::Status UnitOfWork::rollBack() {
  state_ = State::Ended;
  xb::Status first;
  std::set<xb::Table*> touched;
  for (auto w = written_.rbegin(); w != written_.rend(); ++w) {
    touched.insert(w->table);
    xb::Status s = undoRecord(*w->table, w->record, UndoWhen::Always, holdsWhole(*w->table));
    if (first && !s) first = s;
  }
  // The unit ends with its file: a change of an index it failed in the
  // middle of is not left for a later look (UnitRecovery.cpp). On the disk
  // before the intent file goes, or the disk could still take the undoing
  // back.
  for (xb::Table* t : touched) {
    xb::Status s = t->settleIndex();
    if (s) s = flushTableFiles(t->path());
    if (first && !s) first = s;
  }
  if (!written_.empty()) {
    // Emptied under the locks, as the rows it took back are ours until
    // then; a record we could not undo stays on disk for the recovery.
    xb::Status s = first ? intent_->markEmpty() : (intent_->close(), xb::Status::ok());
    if (first && !s) first = s;
  }
  written_.clear();
  releaseLocks();
  dropIntentFile();
  return first;
}

}  // namespace data
