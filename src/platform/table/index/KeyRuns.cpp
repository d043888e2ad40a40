// Sorting a tag's keys run by run, spilling the runs, and merging them.
#include "platform/table/index/KeyRuns.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/table/Coding.h"

namespace xb {

// One spilled run: `count` records of key and record number from `offset`.
struct SpilledRun {
  uint64_t offset = 0;
  uint64_t count = 0;
};

namespace {

// Enough for an office's largest tables in few runs, small beside the
// memory of the PCs the program runs on.
std::atomic<size_t> gBudget{size_t(48) << 20};

// Bytes written to the scratch file at once.
constexpr size_t kSpillWrite = size_t(256) << 10;

// A row's place in a run while it is sorted: the first 24 key bytes travel
// with it (the keys of the office's tags are hardly longer), so a
// comparison seldom reads the key itself.
struct RunEntry {
  uint64_t head[3];
  uint32_t recNo;
};

// Eight key bytes from `at` as a big-endian number.
uint64_t wordOf(const char* key, int width, int at) {
  uint64_t v = 0;
  for (int i = at; i < at + 8; ++i) v = (v << 8) | (i < width ? uint8_t(key[i]) : 0);
  return v;
}

// The member rows of a run sorted by (key, row).
std::vector<RunEntry> sortRun(const char* keys, const uint8_t* member, uint32_t first, uint32_t rows,
                              int width) {
  std::vector<RunEntry> entries;
  entries.reserve(rows);
  for (uint32_t i = 0; i < rows; ++i) {
    if (!member[i]) continue;
    const char* k = keys + size_t(i) * size_t(width);
    entries.push_back({{wordOf(k, width, 0), wordOf(k, width, 8), wordOf(k, width, 16)}, first + i});
  }
  const size_t w = size_t(width);
  auto keyAt = [&](uint32_t r) { return keys + size_t(r - first) * w; };
  std::sort(entries.begin(), entries.end(), [&](const RunEntry& a, const RunEntry& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    if (a.head[2] != b.head[2]) return a.head[2] < b.head[2];
    if (w > 24) {
      int c = std::memcmp(keyAt(a.recNo) + 24, keyAt(b.recNo) + 24, w - 24);
      if (c != 0) return c < 0;
    }
    return a.recNo < b.recNo;
  });
  return entries;
}

// The first eight key bytes as a big-endian number: most comparisons of a
// merge end there.
uint64_t headOf(const char* key, int width) {
  if (width < 8) return wordOf(key, width, 0);
  uint64_t v;
  std::memcpy(&v, key, 8);
  return __builtin_bswap64(v);
}

// The spilled runs merged: a heap of the runs by their current record,
// each read through a buffer of its own. A unique tag gives each key once,
// from its lowest row (the first in the merge's order).
class MergedRuns final : public nsx::EntrySource {
 public:
  MergedRuns(const FileHandle* file, const std::vector<SpilledRun>* runs, int width, bool unique, size_t buffer)
      : file_(file), runs_(runs), width_(width), unique_(unique), record_(size_t(width) + 4) {
    perRun_ = std::max<size_t>(1, buffer / record_) * record_;
    readers_.resize(runs->size());
  }

  Status rewind() override {
    failure_ = Status::ok();
    heap_.clear();
    emitted_ = false;
    taken_ = false;
    for (size_t r = 0; r < readers_.size(); ++r) {
      Reader& rd = readers_[r];
      rd.next = 0;
      rd.at = rd.end = 0;
      Status s = fill(r);
      if (!s) return failure_ = s;
      if (rd.at < rd.end) heap_.push_back(uint32_t(r));
    }
    for (size_t i = heap_.size() / 2; i-- > 0;) siftDown(i);
    return Status::ok();
  }

  bool next(const char** key, uint32_t* recNo) override {
    const size_t w = size_t(width_);
    for (;;) {
      // The record handed out last stays in its buffer until now.
      if (taken_) {
        taken_ = false;
        Status s = advanceTop();
        if (!s) {
          failure_ = s;
          heap_.clear();
          return false;
        }
      }
      if (heap_.empty()) return false;
      const Reader& rd = readers_[heap_.front()];
      const char* rec = rd.buffer.data() + rd.at;
      taken_ = true;
      if (unique_) {
        if (emitted_ && std::memcmp(last_.data(), rec, w) == 0) continue;
        last_.assign(rec, w);
        emitted_ = true;
      }
      *key = rec;
      *recNo = loadU32(rec + w);
      return true;
    }
  }

  int width() const override { return width_; }
  Status failure() const override { return failure_; }

 private:
  struct Reader {
    std::vector<char> buffer;
    size_t at = 0, end = 0;  // the records in the buffer
    uint64_t next = 0;       // records of the run read so far
    uint64_t head = 0;       // headOf() the current record
  };

  bool less(uint32_t a, uint32_t b) const {
    const Reader& x = readers_[a];
    const Reader& y = readers_[b];
    if (x.head != y.head) return x.head < y.head;
    const char* p = x.buffer.data() + x.at;
    const char* q = y.buffer.data() + y.at;
    if (width_ > 8) {
      const int c = std::memcmp(p + 8, q + 8, size_t(width_) - 8);
      if (c != 0) return c < 0;
    }
    return loadU32(p + width_) < loadU32(q + width_);
  }

  // Restores the heap below place i, whose run moved on.
  void siftDown(size_t i) {
    const size_t n = heap_.size();
    const uint32_t moved = heap_[i];
    for (;;) {
      size_t child = 2 * i + 1;
      if (child >= n) break;
      if (child + 1 < n && less(heap_[child + 1], heap_[child])) ++child;
      if (!less(heap_[child], moved)) break;
      heap_[i] = heap_[child];
      i = child;
    }
    heap_[i] = moved;
  }

  // Reads the run's next records once its buffer is used up.
  Status fill(size_t r) {
    Reader& rd = readers_[r];
    const SpilledRun& run = (*runs_)[r];
    const uint64_t left = run.count - rd.next;
    if (left == 0) {
      rd.at = rd.end = 0;
      return Status::ok();
    }
    const size_t bytes = size_t(std::min<uint64_t>(left, perRun_ / record_)) * record_;
    if (rd.buffer.size() < bytes) rd.buffer.resize(perRun_);
    Status s = file_->readAt(run.offset + rd.next * record_, bytes, rd.buffer.data());
    if (!s) return s;
    rd.next += bytes / record_;
    rd.at = 0;
    rd.end = bytes;
    rd.head = headOf(rd.buffer.data(), width_);
    return Status::ok();
  }

  // Moves the run on top past its current record and puts it back in its
  // place in the heap, or out of it at its end.
  Status advanceTop() {
    Reader& rd = readers_[heap_.front()];
    rd.at += record_;
    if (rd.at >= rd.end) {
      Status s = fill(heap_.front());
      if (!s) return s;
    } else {
      rd.head = headOf(rd.buffer.data() + rd.at, width_);
    }
    if (rd.at >= rd.end) {
      heap_.front() = heap_.back();
      heap_.pop_back();
    }
    if (!heap_.empty()) siftDown(0);
    return Status::ok();
  }

  const FileHandle* file_;
  const std::vector<SpilledRun>* runs_;
  int width_;
  bool unique_;
  size_t record_;
  size_t perRun_ = 0;
  std::vector<Reader> readers_;
  std::vector<uint32_t> heap_;
  bool taken_ = false;   // the top's record was handed out
  std::string last_;     // a unique tag's key handed out last
  bool emitted_ = false;
  Status failure_;
};

}  // namespace

size_t indexBuildBudget() { return gBudget.load(); }
void setIndexBuildBudget(size_t bytes) { gBudget.store(std::max<size_t>(bytes, 1)); }

size_t runBytesPerRow(int width) { return size_t(width) + 1 + sizeof(RunEntry) + size_t(width) + 4; }

struct KeyRuns::State {
  int width = 1;
  bool unique = false;
  std::filesystem::path spillFolder;
  nsx::SortedKeys only;  // the one run, when nothing spills
  FileHandle scratch;
  uint64_t spilled = 0;  // bytes in the scratch file
  std::vector<SpilledRun> runs;
  std::unique_ptr<nsx::EntrySource> source;

  // Sorted entries kept, each key once for a unique tag: to `only`, or as
  // records to the scratch file.
  Status keep(const std::vector<RunEntry>& entries, const char* keys, uint32_t first) {
    const size_t w = size_t(width);
    const char* last = nullptr;
    auto fresh = [&](const char* k) {
      const bool takes = !unique || last == nullptr || std::memcmp(last, k, w) != 0;
      last = k;
      return takes;
    };
    if (spillFolder.empty()) {
      for (const RunEntry& e : entries) {
        const char* k = keys + size_t(e.recNo - first) * w;
        if (!fresh(k)) continue;
        only.keys.insert(only.keys.end(), k, k + w);
        only.recNos.push_back(e.recNo);
      }
      return Status::ok();
    }
    if (!scratch.isOpen()) {
      Status s = FileHandle::createScratch(spillFolder, &scratch);
      if (!s) return s;
    }
    SpilledRun run{spilled, 0};
    std::string out;
    out.reserve(kSpillWrite + w + 4);
    Status s;
    auto flush = [&] {
      s = scratch.writeAt(spilled, out);
      spilled += out.size();
      out.clear();
      return bool(s);
    };
    for (const RunEntry& e : entries) {
      const char* k = keys + size_t(e.recNo - first) * w;
      if (!fresh(k)) continue;
      out.append(k, w);
      char recNo[4];
      storeU32(recNo, e.recNo);
      out.append(recNo, 4);
      ++run.count;
      if (out.size() >= kSpillWrite && !flush()) return s;
    }
    if (!out.empty() && !flush()) return s;
    runs.push_back(run);
    return Status::ok();
  }
};

KeyRuns::KeyRuns(int width, bool unique, std::filesystem::path spillFolder)
    : d_(std::make_unique<State>()) {
  d_->width = width;
  d_->unique = unique;
  d_->spillFolder = std::move(spillFolder);
  d_->only.width = width;
}
KeyRuns::~KeyRuns() = default;
KeyRuns::KeyRuns(KeyRuns&&) noexcept = default;
KeyRuns& KeyRuns::operator=(KeyRuns&&) noexcept = default;

Status KeyRuns::add(const char* keys, const uint8_t* member, uint32_t first, uint32_t rows) {
  d_->source.reset();
  return d_->keep(sortRun(keys, member, first, rows, d_->width), keys, first);
}

nsx::EntrySource* KeyRuns::entries(size_t readBuffer) {
  if (d_->spillFolder.empty())
    d_->source = std::make_unique<nsx::SortedKeysSource>(&d_->only);
  else
    d_->source = std::make_unique<MergedRuns>(&d_->scratch, &d_->runs, d_->width, d_->unique, readBuffer);
  return d_->source.get();
}

size_t KeyRuns::runCount() const { return d_->spillFolder.empty() ? 1 : d_->runs.size(); }

}  // namespace xb
