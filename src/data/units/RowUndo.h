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
// when it is the table's last row, else marked deleted. With StillOurs only
// a row that still holds the after-image is touched (memo block pointers
// aside: a memo's block is known only once written); a row somebody changed
// since is left alone, and so is an appended row that never reached the
// file.
// REQUIRES: `t` open on the record's table, holding its table lock (always
// for an append) or the row's lock. Fails with the engine's error.
xb::Status undoRecord(xb::Table& t, const intent::Record& r, UndoWhen when);

// Flushes the table file `dbf` and its memo file (when there is one) to
// disk, so rows written before a commit point survive a power cut.
xb::Status flushTableFiles(const std::filesystem::path& dbf);

}  // namespace data
