// The record lines of a long print filled ahead on a second thread: while
// the printer writes one row's line, the lines of the rows after it are
// being formatted. For rows held in memory, which the second thread reads
// while the print walks them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace reports {

class LinesAhead {
 public:
  // Appends the line of row `row` (0-based) to `out`. Called on the
  // second thread. REQUIRES: safe to call while the print reads the rows.
  using Fill = std::function<void(size_t row, std::string* out)>;

  // Rows 0..rows-1; nothing is filled before the first take().
  LinesAhead(size_t rows, Fill fill);
  ~LinesAhead();
  LinesAhead(const LinesAhead&) = delete;
  LinesAhead& operator=(const LinesAhead&) = delete;

  // The line of row `row`, waiting for it when it is not filled yet; valid
  // until the next take(). Rows are asked in order; a row asked out of
  // order (a second copy, a print from the current row) starts the filling
  // again from there. Nothing, from then on, once the second thread ran
  // out of memory: the caller fills the lines itself. REQUIRES: row < rows.
  std::optional<std::string_view> take(size_t row);

 private:
  // Lines filled in one go: one buffer, where each line ends.
  struct Chunk {
    std::string text;
    std::vector<size_t> ends;
  };
  // Rows filled in one go, and chunks filled ahead at most: a few
  // megabytes.
  static constexpr size_t kChunkRows = 2048;
  static constexpr size_t kChunksAhead = 8;

  void start(size_t from);
  void stop();
  void run(size_t from);

  const size_t rows_;
  const Fill fill_;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Chunk> ready_;  // filled, in order, after `taken_`
  bool stopping_ = false;
  bool failed_ = false;  // the filling ran out of memory and stopped
  // The printer's side: the chunk it takes from and its first row.
  Chunk taken_;
  size_t takenFirst_ = 0;
  size_t next_;          // the row asked next; none (rows_ + 1) before the first
  bool gaveUp_ = false;  // the filling failed: every line is the caller's
};

}  // namespace reports
