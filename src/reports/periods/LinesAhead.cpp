// Record lines filled ahead on a second thread.
#include "reports/periods/LinesAhead.h"

#include <algorithm>
#include <new>

namespace reports {

// Fills the rows' lines on a worker thread, in chunks, and hands them out one by one through
// take(). The worker queues finished chunks under mutex_ and waits while kChunksAhead of them are
// ready; take() moves the front one into taken_, which the worker never touches. Rows asked for in
// sequence use the running worker, any other row restarts it there, and the initial next_ of rows
// + 1 makes the first request do so.
LinesAhead::LinesAhead(size_t rows, Fill fill)
    : rows_(rows), fill_(std::move(fill)), next_(rows + 1) {}

LinesAhead::~LinesAhead() { stop(); }

void LinesAhead::start(size_t from) {
  // Joining the old worker first lets the shared state be reset without the lock.
  stop();
  stopping_ = false;
  failed_ = false;
  ready_.clear();
  taken_ = {};
  takenFirst_ = from;
  worker_ = std::thread([this, from] { run(from); });
}

void LinesAhead::stop() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void LinesAhead::run(size_t from) {
  for (size_t first = from; first < rows_; first += kChunkRows) {
    Chunk chunk;
    const size_t end = std::min(rows_, first + kChunkRows);
    try {
      chunk.ends.reserve(end - first);
      for (size_t row = first; row < end; ++row) {
        fill_(row, &chunk.text);
        chunk.ends.push_back(chunk.text.size());
      }
    } catch (const std::bad_alloc&) {
      std::lock_guard<std::mutex> lock(mutex_);
      failed_ = true;
      changed_.notify_all();
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || ready_.size() < kChunksAhead; });
    if (stopping_) return;
    ready_.push_back(std::move(chunk));
    changed_.notify_all();
  }
}

std::optional<std::string_view> LinesAhead::take(size_t row) {
  if (gaveUp_) return std::nullopt;
  if (row != next_) start(row);
  next_ = row + 1;
  if (row - takenFirst_ >= taken_.ends.size()) {
    takenFirst_ += taken_.ends.size();
    std::unique_lock<std::mutex> lock(mutex_);
    // Chunks queued before a failure are still handed out; only an empty queue gives up, for good.
    changed_.wait(lock, [this] { return failed_ || !ready_.empty(); });
    if (ready_.empty()) {
      gaveUp_ = true;
      return std::nullopt;
    }
    taken_ = std::move(ready_.front());
    ready_.pop_front();
    changed_.notify_all();
  }
  const size_t at = row - takenFirst_;
  // With ends {5, 9}, the second row is the 4 bytes from 5. The view lasts until taken_ is
  // replaced.
  const size_t begin = at == 0 ? 0 : taken_.ends[at - 1];
  return std::string_view(taken_.text).substr(begin, taken_.ends[at] - begin);
}

}  // namespace reports
