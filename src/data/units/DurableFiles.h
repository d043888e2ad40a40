// Making a unit's work last through a power cut of the folder's own
// machine. Every change of a row is on the disk before the next begins
// (the index's rollback file, NsxFile.h), so a unit's commit needs two
// flushes more: before its commit point, what its tables' changes left to
// flush (flushTableFiles(), RowUndo.h), or the disk could still take back
// a committed change; after it, the UNDO folder, so that the removal of its
// intent file stays. The second one comes after the unit let its locks go,
// so no other PC waits for the disk; a run of many units (closing a whole
// day) flushes its folders together through a FlushBatch: a unit whose
// folder flush is still to come is taken back whole after a power cut, as
// if it had not been begun.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/table/Status.h"

namespace data {

// Flushes what the changes of each table file in `tables` left to flush.
// Fails with the first I/O error.
xb::Status flushTables(const std::vector<std::filesystem::path>& tables);

// Flushes `folder` (where a commit point removed an intent file), or leaves
// it to the batch at work in this process. Fails with the I/O error.
xb::Status makeDurable(const std::filesystem::path& folder);

// While one lives, makeDurable() of this process collects instead of
// flushing, every folder once, and answers ok. finish() (or the end, which
// drops a failure) flushes them and answers the first failure. Batches do
// not nest: an inner one leaves everything to the outer.
class FlushBatch {
 public:
  FlushBatch();
  ~FlushBatch();
  FlushBatch(const FlushBatch&) = delete;
  FlushBatch& operator=(const FlushBatch&) = delete;

  // Flushes what the units so far left; the batch goes on collecting.
  xb::Status finish();

 private:
  friend xb::Status makeDurable(const std::filesystem::path&);
  bool outer_ = false;
  std::vector<std::filesystem::path> folders_;
};

// How many flushes to disk the units of work of this process made at their
// commits (tables, folders): what the benchmarks report.
uint64_t unitFlushCount();
// Counts one flush.
void countUnitFlush();

}  // namespace data
