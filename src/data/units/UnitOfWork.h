// A write that spans several tables and happens whole or not at all, also
// when the process is killed half-way: closing a trip, un-closing it,
// renumbering a card, deleting everything and restoring a backup.
//
// The unit writes through to the tables as the caller goes, so the caller
// reads what it wrote, and keeps an undo log beside the tables:
//   UnitOfWork unit(dataFolder);
//   unit.lockTable(drh); unit.lockRow(drd, receptionRow);   // declare
//   if (Status s = unit.begin(); !s) ...                      // take all
//   unit.update(drd, RowChange().setText("DRD04", ...));     // write
//   unit.append(drh, ...); unit.appendNumbered(drm, "SLM05", ..., &no);
//   return unit.commit();                                    // keep
// Leaving the scope without commit() rolls everything back.
//
// Locks: begin() takes every declared lock in one fixed order (the table's
// file name relative to the data folder, the whole table before its rows,
// rows ascending) against one deadline, now + xb::lockTimeout(). Every PC
// taking its locks in the same order, two units never wait for each other in
// a circle; a holder that does not let go fails begin() after the deadline
// with nothing written and nothing held.
//
// Crash safety: begin() takes the unit's intent file
// <data folder>/UNDO/<unique>.UOW (IntentFormat.h) before its first lock,
// an idle one of this process or a new one (IntentPool.h); before each row
// write, the row's before- and after-image go to it, and reach the disk with
// the row's own flushes, before the row could stay there without another
// before-image (xb::WriteAhead; the rows too reach the disk, each with its
// index, as they are written). commit() flushes
// what its tables' changes left to flush (DurableFiles.h), cuts the file
// back to its empty form on the disk, which is the commit point, and lets
// the locks go, so that neither a killed process nor the folder's machine
// losing its power leaves the unit torn. The file then waits for the
// process's next unit.
// A unit whose process died leaves its file behind; begin() takes back what
// such a unit wrote to the rows and tables it has just locked, before its
// caller reads them (UnitRecovery.h), so nobody builds on a dead unit's
// half-done change, and the open procedures take back the rest.
//
// Ownership: the unit borrows the Table objects it is given; they must stay
// open until the unit is committed or destroyed. A table's cursor is used by
// the unit and its caller alike (the unit moves it: update() and remove()
// work on the current row, append() leaves the new row current). When the
// unit ends it releases every lock of the tables it held, also locks the
// caller took on them before.
//
// Errors are Korean Status messages; the first error ends the unit (it is
// rolled back at once and every later call fails), and a rollback that
// fails itself adds its error to the message.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/units/IntentFile.h"
#include "data/units/RowChange.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

class UnitOfWork {
 public:
  // `dataFolder` holds every table of the unit (in it or below it).
  explicit UnitOfWork(std::filesystem::path dataFolder);
  ~UnitOfWork();  // rolls back when not committed
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;

  // --- Declaring, before begin() ---------------------------------------------
  // Declaring after begin() is a programming error: the unit is rolled back
  // and every later call fails with InvalidArgument.
  // The whole table: needed for appends, and where the procedure finds its
  // rows as it goes (seeks, filters).
  void lockTable(xb::Table& t);
  // One row, by its record number.
  void lockRow(xb::Table& t, uint32_t recNo);
  // Appends to `t` without its table lock, for rows no rule requires to be
  // unique (closed trips, change-log rows): the engine's short append lock
  // gives each new row its own number and row lock, so the unit does not
  // wait for other PCs' rows of the table nor they for it. A dead unit's
  // row appended there is taken back by begin() when nobody holds its row.
  void lockAppends(xb::Table& t);

  // Takes back the files of dead units whose tables are free, makes the
  // unit's intent file, takes every declared lock (see above), then takes
  // back what dead units wrote under them; rows are re-read under their
  // locks. While another PC is taking a dead unit back, lets its locks go
  // and tries again (that PC may be waiting for them), up to the same
  // deadline. Fails with the recovery's error, InvalidArgument (a table
  // outside the data folder, one table file declared through two cursors,
  // begin() twice), IoError (no intent file could be made) or LockBusy
  // naming the busy table; nothing is then held or left behind.
  xb::Status begin();

  // --- Writing, after begin() -------------------------------------------------
  // Each needs the row's or the table's lock declared. A failure rolls the
  // whole unit back.
  // Edits the current row of `t`. Fails when there is no current row, the
  // row was deleted meanwhile or a guard of `change` fails.
  xb::Status update(xb::Table& t, const RowChange& change);
  // Appends a row holding `change` (guards are not checked on a new row);
  // it becomes the current row. REQUIRES: the table lock or lockAppends()
  // declared.
  xb::Status append(xb::Table& t, const RowChange& change);
  // Appends with the next free number in `keyField` (NumberAllocator.h),
  // written into *number (padded, as stored). REQUIRES: the table lock.
  xb::Status appendNumbered(xb::Table& t, std::string_view keyField, const RowChange& change,
                            std::string* number);
  // Marks the current row of `t` deleted, with the values of `change` in
  // the same write. Fails like update().
  xb::Status remove(xb::Table& t, const RowChange& change = {});

  // Flushes what the changes left, makes every write final on the disk
  // (the commit point), releases the locks. A unit that wrote nothing just
  // releases. A failure rolls everything back.
  xb::Status commit();

  // What the crash tests stop the process at; see setWritePointHook().
  enum class WritePoint {
    BeforeUndoRecord,
    AfterUndoRecord,
    BeforeRowWrite,
    AfterRowWrite,
    BeforeCommitPoint,
    AfterCommitPoint
  };
  using WritePointHook = void (*)(WritePoint);
  // TEST HOOK, for the killed-writer tests only: every unit of the process
  // calls `hook` at each write point (nullptr: none).
  static void setWritePointHook(WritePointHook hook);
  // For the lock-wait benchmark: every begin() of the process tells `hook`
  // how long it took to get its locks and which table (as declared, relative
  // to the data folder) it waited for longest (nullptr: none).
  using LockWaitHook = void (*)(std::chrono::microseconds, std::string_view);
  static void setLockWaitHook(LockWaitHook hook);

 private:
  struct Claim {
    xb::Table* table;
    std::string name;   // relative to the data folder, as found
    std::string order;  // the name upper-cased: the lock order
    bool whole;
    uint32_t recNo;
    bool appends = false;  // lockAppends(): nothing locked in begin()
  };
  struct Written {
    xb::Table* table;
    intent::Record record;
  };
  enum class State { Declaring, Active, Ended };

  void declare(Claim claim);
  xb::Status requireActive() const;
  xb::Status requireHeld(xb::Table& t, bool whole, std::string* name) const;
  xb::Status lockAndRecover(std::chrono::steady_clock::time_point deadline);
  xb::Status takeLocks(std::chrono::steady_clock::time_point deadline);
  // update() (kind Update) or remove() (kind Remove, the row marked deleted).
  xb::Status changeCurrentRow(xb::Table& t, const RowChange& change, intent::Kind kind);
  xb::Status writeRow(xb::Table& t, intent::Record record);
  xb::Status fail(xb::Status cause);
  xb::Status rollBack();
  bool holdsWhole(const xb::Table& t) const;
  // The tables written, each once.
  std::vector<const xb::Table*> writtenTables() const;
  void releaseLocks();
  // Gives the intent file back to the pool: idle when it holds no record,
  // else closed for the recovery. After the locks are gone.
  void dropIntentFile();

  std::filesystem::path folder_;
  std::vector<Claim> claims_;
  std::vector<Written> written_;
  std::unique_ptr<IntentFile> intent_;
  std::string slowestLock_;  // the claim begin() waited for longest
  State state_ = State::Declaring;
};

}  // namespace data
