// Rolling back units of work whose process died before their commit point
// (UnitOfWork.h), before anybody builds on what they wrote. A unit's own
// begin() takes back, under the locks it just took, whatever a dead unit
// wrote to the rows and tables those locks cover, so nobody reads or writes
// a dead unit's row before its change is undone. The data layer's open
// procedure takes back whole files as well, and so does every begin() where
// it finds the tables free, so rows nobody locks again (a reception a dead
// closing removed) do not stay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

// For each intent file in <dataFolder>/UNDO whose unit died and that no
// other recovery holds: opens the tables it names, takes their table locks
// (in the units' lock order, one deadline, now + xb::lockTimeout()), takes
// back every change not yet undone (newest first; only the bytes the unit
// wrote and only where the row still holds them, an appended row dropped),
// flushes the tables and removes the file (the UNDO folder too when that
// leaves it empty, once the tables' locks are gone). A table that no longer exists
// has nothing to undo. One stat when the UNDO folder is missing, as it is
// whenever no unit is at work. Fails with the first error (a table held
// exclusively or locked past the deadline, an I/O error): that file stays
// for the next try, the others are still recovered. A file that does not
// decode is renamed to .BAD beside it, never applied, and reported as
// Corrupt. Without `waitForLocks` each table lock is only tried: a file
// whose tables are busy fails with LockBusy and stays for later.
// The first call of a process also has every read of a table, while the
// table's folder holds intent files, try this every quarter second
// (xb::setBeforeReadHook()): a dead unit's rows are taken back when a PC
// reads them even if nobody writes.
xb::Status recoverAbandonedUnits(const std::filesystem::path& dataFolder, bool waitForLocks = true);

// Whether this process's reads take back dead units (on by default): off,
// it reads as a program that does not, another xBase tool, does.
void setReadsTakeBack(bool on);

// One lock a unit holds: `table` whole, or its row `recNo`; `name` is the
// table file relative to the data folder, as the intent files name it.
// With `appends` nothing is held yet: the unit appends to the table under
// the engine's append lock, and a dead unit's appended row is taken back
// when its row lock can be had at once (then it stays held).
struct HeldLock {
  xb::Table* table;
  std::string name;
  bool whole;
  uint32_t recNo;
  bool appends = false;
};

// Takes back, through the cursors of `held`, the changes of dead units to
// what `held` covers (as recoverAbandonedUnits() does, rows a table lock
// covers and single rows alike), marks them undone in their files and
// removes a file with nothing left to undo; `ownIntent`, the caller's own
// file (empty for none), is passed over. *busy is set when another
// recovery holds a file: then the caller lets its locks go and tries again,
// since that recovery may wait for them. *changed tells whether a cursor
// of `held` moved (rows may have changed under it). Fails like
// recoverAbandonedUnits().
// REQUIRES: every lock of `held` taken.
xb::Status recoverUnderLocks(const std::filesystem::path& dataFolder,
                             const std::vector<HeldLock>& held,
                             const std::filesystem::path& ownIntent, bool* busy, bool* changed);

}  // namespace data
