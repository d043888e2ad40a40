// Undoing one recorded row change: the unit of work's own rollback and the
// recovery of a unit abandoned by a dead process both come here.
#pragma once

#include <filesystem>

#include "data/units/IntentFormat.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

enum class UndoWhen {
  Always,     // the unit still holds its locks: nobody else can have written
  StillOurs,  // the locks died with the unit's process: others may have
};

// Puts row `r.recNo` of `t` back as it was before the change `r`: an update
// or removal gets its before-image written back; an appended row is dropped
// when it is the table's last row and `t` holds the table, else marked
// deleted. With StillOurs only the bytes the dead unit wrote go back, and
// only where the row still holds what it wrote there: a field somebody
// changed since keeps his value, and so do the fields the unit never
// touched. A memo's block is known only once written, so a memo field goes
// back with the row's other written fields (or alone, when the unit wrote
// no other). An appended row is dropped only while it still holds what the
// unit wrote (memos aside), and one that never reached the file is left.
// REQUIRES: `t` open on the record's table, holding its table lock (always
// for an append with `tableHeld`) or the row's lock. Fails with the
// engine's error.
xb::Status undoRecord(xb::Table& t, const intent::Record& r, UndoWhen when, bool tableHeld = true);

// Puts on the disk what the changes of the table `dbf` left to flush (the
// emptied rollback file of its index, or the table file itself when it has
// no index; memos and indexed rows are flushed as they are written), so
// that nothing of them is taken back after a power cut. With `ownedChanges`
// (a unit's changes, whose images name it) an indexed table needs nothing.
// Rollbacks and recoveries do this for each table they wrote before their
// intent file goes; a unit before its commit point.
xb::Status flushTableFiles(const std::filesystem::path& dbf, bool ownedChanges = false);

}  // namespace data
