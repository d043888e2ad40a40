// Flushing the files of committing units.
#include "data/units/DurableFiles.h"

#include <atomic>

#include "data/units/RowUndo.h"

namespace fs = std::filesystem;

namespace data {

namespace {

std::atomic<uint64_t> gFlushes{0};

}  // namespace

uint64_t unitFlushCount() { return gFlushes.load(); }
void countUnitFlush() { ++gFlushes; }

xb::Status flushTables(const std::vector<fs::path>& tables) {
  for (const fs::path& dbf : tables) {
    if (xb::Status s = flushTableFiles(dbf); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace data
