// Flushing the files of committed units, alone or in batches.
#include "data/units/DurableFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "data/units/IntentFile.h"
#include "data/units/RowUndo.h"
#include "platform/table/FileHandle.h"

namespace fs = std::filesystem;

namespace data {

namespace {

constexpr int kUnitsPerWriteStart = 200;

std::atomic<uint64_t> gFlushes{0};
FlushBatch* gBatch = nullptr;  // tables are used from one thread

xb::Status flushNow(const std::vector<DurableFile>& files, const std::vector<fs::path>& folders) {
  xb::Status first;
  for (const DurableFile& f : files) {
    xb::Status s = flushTableFiles(f.dbf, f.memos);
    if (first && !s) first = s;
  }
  for (const fs::path& folder : folders) {
    countUnitFlush();
    flushFolder(folder);
  }
  return first;
}

// Has the system start writing the file's changed pages out, without
// waiting: the flush at the batch's end then finds little left to write.
void startWriting(const DurableFile& f) {
  for (const fs::path& file : {f.dbf, xb::siblingFile(f.dbf, "SMT")}) {
    if (file != f.dbf && !f.memos) continue;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
  }
}

}  // namespace

uint64_t unitFlushCount() { return gFlushes.load(); }
void countUnitFlush() { ++gFlushes; }

xb::Status makeDurable(const std::vector<DurableFile>& files, const fs::path& folder) {
  if (!gBatch) return flushNow(files, {folder});
  FlushBatch& b = *gBatch;
  for (const DurableFile& f : files) {
    auto same = std::find_if(b.files_.begin(), b.files_.end(),
                             [&](const DurableFile& o) { return o.dbf == f.dbf; });
    if (same == b.files_.end()) {
      b.files_.push_back(f);
    } else {
      same->memos = same->memos || f.memos;
    }
  }
  if (std::find(b.folders_.begin(), b.folders_.end(), folder) == b.folders_.end())
    b.folders_.push_back(folder);
  if (++b.units_ >= kUnitsPerWriteStart) {
    b.units_ = 0;
    for (const DurableFile& f : b.files_) startWriting(f);
  }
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
  xb::Status s = flushNow(files_, folders_);
  files_.clear();
  folders_.clear();
  units_ = 0;
  return s;
}

}  // namespace data
