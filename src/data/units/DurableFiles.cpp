// Flushing the files of committing units, and their folders alone or in
// batches.
#include "data/units/DurableFiles.h"

#include <algorithm>
#include <atomic>

#include "data/units/RowUndo.h"
#include "platform/table/FileHandle.h"

namespace fs = std::filesystem;

namespace data {

namespace {

std::atomic<uint64_t> gFlushes{0};
FlushBatch* gBatch = nullptr;  // tables are used from one thread

xb::Status flushFolders(const std::vector<fs::path>& folders) {
  xb::Status first;
  for (const fs::path& folder : folders) {
    countUnitFlush();
    xb::Status s = xb::syncFolder(folder);
    if (first && !s) first = s;
  }
  return first;
}

}  // namespace

uint64_t unitFlushCount() { return gFlushes.load(); }
void countUnitFlush() { ++gFlushes; }

xb::Status flushTables(const std::vector<fs::path>& tables) {
  for (const fs::path& dbf : tables) {
    if (xb::Status s = flushTableFiles(dbf); !s) return s;
  }
  return xb::Status::ok();
}

xb::Status makeDurable(const fs::path& folder) {
  if (!gBatch) return flushFolders({folder});
  std::vector<fs::path>& folders = gBatch->folders_;
  if (std::find(folders.begin(), folders.end(), folder) == folders.end())
    folders.push_back(folder);
  return xb::Status::ok();
}

FlushBatch::FlushBatch() : outer_(gBatch == nullptr) {
  if (outer_) gBatch = this;
}

FlushBatch::~FlushBatch() {
  if (!outer_) return;
  (void)finish();
  gBatch = nullptr;
}

xb::Status FlushBatch::finish() {
  xb::Status s = flushFolders(folders_);
  folders_.clear();
  return s;
}

}  // namespace data
