// Making a unit's work last through a power cut of the folder's own
// machine. Every change of an indexed table's row is on the disk before
// the next begins (the index's rollback file, NsxFile.h), and its image in
// the rollback file names the unit as its owner, so that an image left
// there once the unit ended is dropped, not taken back (ChangeOwner.h). So
// a unit's commit flushes only the tables without an index, written as
// they go, before its commit point (and a served table's emptied rollback
// file), or the disk could still take back a committed change; then the
// commit point itself, its intent file cut back to its empty form
// (IntentFile::markEmpty()). No folder is flushed in the steady state: the
// intent file's name lasts (IntentPool.h).
#pragma once

#include <filesystem>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

// Flushes what a unit's changes of each table in `tables` left to flush:
// the table files without an index, and the emptied rollback file of a
// served table's index (the server's changes name no owner). Fails with
// the first I/O error.
xb::Status flushUnitTables(const std::vector<const xb::Table*>& tables);

}  // namespace data
