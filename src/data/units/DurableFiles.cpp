// Flushing the files of committing units.
#include "data/units/DurableFiles.h"

#include <atomic>

#include "data/units/RowUndo.h"

namespace data {

namespace {

std::atomic<uint64_t> gFlushes{0};

}  // namespace

uint64_t unitFlushCount() { return gFlushes.load(); }
void countUnitFlush() { ++gFlushes; }

xb::Status flushUnitTables(const std::vector<const xb::Table*>& tables) {
  for (const xb::Table* t : tables) {
    // A served table's changes are the server's, made for no owner.
    if (xb::Status s = flushTableFiles(t->path(), !t->isServed()); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace data
