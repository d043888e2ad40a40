// A cursor's read-ahead of which rows its filter lets through.
#include "platform/table/VisibleRows.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace xb {

void VisibleRows::sync(const TableState& st, bool told) {
  bool kept = told && told_ && st.changedSince(mark_, [this](uint32_t r) {
    forget(r);
    if (r >= windowFirst_ && r - windowFirst_ < windowRows_) windowRows_ = 0;
    auto it = keptAt(r);
    if (it != keptRow_.end() && it->first == r) keptRow_.erase(it);
  });
  if (!kept) clear();
  // Rows dropped from the end (a damaged count) are not known any more.
  if (rows_ > st.rowCount()) cover(st.rowCount());
  told_ = told;
  mark_ = st.changeMark();
}

void VisibleRows::clear() {
  // Only the words read: a walk that is not told of changes clears at
  // every call.
  highRead_ = std::min(highRead_, rows_);
  if (lowRead_ <= highRead_) {
    std::fill(known_.begin() + (lowRead_ - 1) / 64, known_.begin() + (highRead_ - 1) / 64 + 1, 0);
  }
  lowRead_ = UINT32_MAX;
  highRead_ = 0;
  readSinceClear_ = 0;
  missesSinceClear_ = 0;
  narrowTried_ = false;
  narrowed_ = false;
  windowRows_ = 0;
  kept_.clear();
  keptRow_.clear();
}

void VisibleRows::cover(uint32_t rows) {
  size_t words = (size_t(rows) + 63) / 64;
  known_.resize(words, 0);
  pass_.resize(words, 0);
  // Bits past the end in the last word: unknown, should the rows come back.
  if (rows < rows_ && rows % 64 != 0) known_.back() &= (uint64_t(1) << (rows % 64)) - 1;
  rows_ = rows;
}

void VisibleRows::narrow(uint32_t rowCount, const std::vector<uint32_t>& candidates) {
  if (rows_ < rowCount) cover(rowCount);
  if (rows_ == 0) return;
  auto next = candidates.begin();
  const size_t words = known_.size();
  for (size_t w = 0; w < words; ++w) {
    uint64_t kept = 0;  // the word's candidates
    for (; next != candidates.end() && (*next == 0 || (*next - 1) >> 6 <= w); ++next)
      if (*next != 0) kept |= uint64_t(1) << ((*next - 1) & 63);
    uint64_t refused = ~known_[w] & ~kept;
    if (w + 1 == words && rows_ % 64 != 0) refused &= (uint64_t(1) << (rows_ % 64)) - 1;
    known_[w] |= refused;
    pass_[w] &= ~refused;
  }
  lowRead_ = 1;
  highRead_ = rows_;
  narrowed_ = true;
}

uint32_t VisibleRows::notRefused(uint32_t recNo, int dir) const {
  if (recNo == 0 || recNo > rows_) return recNo;
  // Bit set: the row may pass (unknown, or known to pass).
  auto open = [this](size_t w) { return ~known_[w] | pass_[w]; };
  size_t w = (recNo - 1) >> 6;
  const unsigned at = (recNo - 1) & 63;
  if (dir > 0) {
    uint64_t bits = open(w) & (~uint64_t(0) << at);
    while (bits == 0 && ++w < known_.size()) bits = open(w);
    if (bits == 0) return rows_ + 1;
    return std::min<uint32_t>(uint32_t(w * 64 + std::countr_zero(bits)) + 1, rows_ + 1);
  }
  uint64_t bits = open(w) & (at == 63 ? ~uint64_t(0) : (uint64_t(1) << (at + 1)) - 1);
  while (bits == 0 && w-- > 0) bits = open(w);
  if (bits == 0) return 0;
  return uint32_t(w * 64 + 63 - std::countl_zero(bits)) + 1;
}

uint32_t VisibleRows::passingUpTo(uint32_t last) const {
  last = std::min(last, rows_);
  uint32_t n = 0;
  size_t full = last / 64;
  for (size_t w = 0; w < full; ++w) n += uint32_t(std::popcount(known_[w] & pass_[w]));
  if (last % 64 != 0)
    n += uint32_t(std::popcount(known_[full] & pass_[full] & ((uint64_t(1) << (last % 64)) - 1)));
  return n;
}

void VisibleRows::set(uint32_t recNo, bool pass) {
  uint64_t mask = uint64_t(1) << ((recNo - 1) & 63);
  size_t w = (recNo - 1) >> 6;
  known_[w] |= mask;
  pass_[w] = pass ? pass_[w] | mask : pass_[w] & ~mask;
}

void VisibleRows::forget(uint32_t recNo) {
  if (recNo <= rows_) known_[(recNo - 1) >> 6] &= ~(uint64_t(1) << ((recNo - 1) & 63));
}

const char* VisibleRows::rowRead(const TableState& st, uint32_t recNo) const {
  TableState::ChangeMark now = st.changeMark();
  if (!told_ || now.epoch != mark_.epoch || now.count != mark_.count) return nullptr;
  if (recNo >= windowFirst_ && recNo - windowFirst_ < windowRows_) {
    return buffer_.data() + size_t(recNo - windowFirst_) * st.rowLength();
  }
  auto it = keptAt(recNo);
  if (it == keptRow_.end() || it->first != recNo) return nullptr;
  return kept_.data() + size_t(it->second) * st.rowLength();
}

std::vector<std::pair<uint32_t, uint32_t>>::const_iterator VisibleRows::keptAt(
    uint32_t recNo) const {
  return std::lower_bound(keptRow_.begin(), keptRow_.end(), std::make_pair(recNo, uint32_t(0)));
}

void VisibleRows::keep(uint32_t recNo, const char* row, size_t length) {
  // Room for what may be kept at once: no copying as it fills.
  if (kept_.capacity() == 0) kept_.reserve(std::min(kKeptBytes, size_t(rows_) * length));
  keptRow_.emplace_back(recNo, uint32_t(kept_.size() / length));
  kept_.append(row, length);
}

Status VisibleRows::testUnknown(const TableState& st, const Expression& filter, uint32_t recNo,
                                int dir, bool* visible) {
  uint32_t count = st.rowCount();
  if (rows_ < count) cover(count);
  if (!known(recNo)) {
    uint32_t chunkRows = uint32_t(std::max<size_t>(1, TableState::kScanBytes / st.rowLength()));
    // A walk reads on with runs as long as what it has read so far; the
    // random rows of an index order grow their blocks with every miss, so
    // that a goTop reads little and a whole walk still reads in chunks.
    // Without a filter a random row tells only of itself: the seek that
    // asks lands on it next, and nothing around it is wanted.
    uint64_t grown = dir != 0           ? readSinceClear_
                     : filter.isEmpty() ? 1
                                        : kBlockGrowth * ++missesSinceClear_;
    uint32_t run = uint32_t(std::clamp<uint64_t>(grown, 1, chunkRows));
    uint32_t first = recNo, last = recNo;
    if (dir > 0) {
      last = recNo + std::min(run, count - recNo + 1) - 1;
    } else if (dir < 0) {
      first = recNo - std::min(run, recNo) + 1;
    } else {
      first = (recNo - 1) / run * run + 1;
      last = first + std::min(run, count - first + 1) - 1;
    }
    // Rows at either end that are known already are not read again; once
    // narrowed, known rows are most of the table, and only the unknown ones
    // next to recNo are read.
    while (known(first)) ++first;
    while (known(last)) --last;
    if (narrowed_) {
      uint32_t low = recNo, high = recNo;
      while (low > first && !known(low - 1)) --low;
      while (high < last && !known(high + 1)) ++high;
      first = low;
      last = high;
    }
    // A lone row stays at hand in the read's window until the next read:
    // the seek that asked lands on it from there.
    bool keep = dir == 0 && last > first &&
                size_t(last - first + 1) * st.rowLength() <= kKeepingBlockBytes;
    Status s = read(st, filter, first, last, keep);
    if (!s) return s;
  }
  *visible = passes(recNo);
  return Status::ok();
}

bool VisibleRows::learn(const TableState& st, const Expression& filter, uint32_t recNo,
                        const char* row) {
  if (rows_ < st.rowCount()) cover(st.rowCount());
  lowRead_ = std::min(lowRead_, recNo);
  highRead_ = std::max(highRead_, recNo);
  bool pass = letsThrough(filter, row);
  set(recNo, pass);
  return pass;
}

Status VisibleRows::testAll(const TableState& st, const Expression& filter, bool indexOrder) {
  uint32_t count = st.rowCount();
  if (rows_ < count) cover(count);
  // Each stretch of unknown rows in one walk.
  for (uint32_t r = 1; r <= count;) {
    if (known(r)) {
      // Whole words known are passed over at once.
      r = (r - 1) % 64 == 0 && known_[(r - 1) >> 6] == ~uint64_t(0) ? r + 64 : r + 1;
      continue;
    }
    uint32_t last = r;
    while (last < count && !known(last + 1)) ++last;
    Status s = read(st, filter, r, last, indexOrder, true);
    if (!s) return s;
    r = last + 1;
  }
  return Status::ok();
}

Status VisibleRows::testRows(const TableState& st, const Expression& filter,
                             std::vector<uint32_t> recNos) {
  uint32_t count = st.rowCount();
  if (rows_ < count) cover(count);
  std::sort(recNos.begin(), recNos.end());
  for (size_t i = 0; i < recNos.size();) {
    // Rows close together are read in one run, the gap between included.
    size_t j = i;
    while (j + 1 < recNos.size() && recNos[j + 1] - recNos[j] <= kJoinRows) ++j;
    uint32_t first = recNos[i], last = std::min(recNos[j], count);
    while (first <= last && known(first)) ++first;
    while (last >= first && last > 0 && known(last)) --last;
    if (first >= 1 && first <= last) {
      Status s = read(st, filter, first, last, false);
      if (!s) return s;
    }
    i = j + 1;
  }
  return Status::ok();
}

Status VisibleRows::read(const TableState& st, const Expression& filter, uint32_t first,
                         uint32_t last, bool keepPassing, bool wholePass) {
  readSinceClear_ += last - first + 1;
  lowRead_ = std::min(lowRead_, first);
  highRead_ = std::max(highRead_, last);
  size_t len = st.rowLength();
  windowRows_ = 0;
  keepPassing = keepPassing && told_;
  Status s = st.forEachChunk(
      first, last,
      [&](uint32_t from, uint32_t n, const char* rows) {
        windowFirst_ = from;
        windowRows_ = told_ ? n : 0;
        if (!keepPassing) {
          for (uint32_t i = 0; i < n; ++i)
            set(from + i, letsThrough(filter, rows + size_t(i) * len));
          return Status::ok();
        }
        if (kept_.size() + size_t(n) * len > kKeptBytes) {
          kept_.clear();
          keptRow_.clear();
        }
        size_t sorted = keptRow_.size();
        for (uint32_t i = 0; i < n; ++i) {
          const char* row = rows + size_t(i) * len;
          bool pass = letsThrough(filter, row);
          // A row known before was kept then, if at all: one copy per row.
          if (pass && !known(from + i)) keep(from + i, row, len);
          set(from + i, pass);
        }
        // The chunk's rows come in order: one merge keeps the index sorted.
        std::inplace_merge(keptRow_.begin(), keptRow_.begin() + long(sorted), keptRow_.end());
        return Status::ok();
      },
      &buffer_, wholePass);
  if (!s) windowRows_ = 0;  // the buffer may hold part of a failed read
  return s;
}

}  // namespace xb
