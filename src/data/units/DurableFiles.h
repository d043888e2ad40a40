// Making a unit's work last through a power cut of the folder's own
// machine. Every change of a row is on the disk before the next begins
// (the index's rollback file, NsxFile.h), so a unit's commit needs two
// flushes more: before its commit point, what its tables' changes left to
// flush (flushTableFiles(), RowUndo.h), or the disk could still take back
// a committed change; then the commit point itself, its intent file cut
// back to its empty form (IntentFile::markEmpty()). No folder is flushed
// in the steady state: the intent file's name lasts (IntentPool.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/table/Status.h"

namespace data {

// Flushes what the changes of each table file in `tables` left to flush.
// Fails with the first I/O error.
xb::Status flushTables(const std::vector<std::filesystem::path>& tables);

// How many flushes to disk the units of work of this process made at their
// commits (tables, commit points): what the benchmarks report.
uint64_t unitFlushCount();
// Counts one flush.
void countUnitFlush();

}  // namespace data
