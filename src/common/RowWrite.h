// One locked write of the current row: lock (which re-reads the row that
// another PC may have changed), let the caller set what it changes, commit
// and unlock. Every write of the code lists and the postcode directory goes
// through here, so no caller repeats the lock/set/commit/unlock lines.
#pragma once

#include <functional>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Sets the row's fields; answers the first failure.
using RowSetter = std::function<xb::Status(xb::Table& row)>;

// Writes the current row of `table`. Fails without writing when the row
// cannot be locked (the engine's LockBusy), when it has been deleted since
// it was read (InvalidArgument, told in Korean), or when `set` fails (what
// it had set is dropped); the lock is released in every case.
// REQUIRES: a current row (not eof).
xb::Status writeCurrentRow(xb::Table& table, const RowSetter& set);

// Appends a blank row, lets `set` fill it and commits it; the new row is
// current afterwards.
xb::Status appendRow(xb::Table& table, const RowSetter& set);

// Marks the current row deleted under its lock; a row deleted meanwhile
// fails as in writeCurrentRow.
xb::Status deleteCurrentRow(xb::Table& table);
