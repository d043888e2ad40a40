// Rows read ahead of a walk, in runs.
#include "platform/table/RowReadAhead.h"

#include <algorithm>

namespace xb {

void RowReadAhead::sync(const TableState& st, bool told) {
  bool kept = told && told_ && st.changedSince(mark_, [&](uint32_t r) { drop(st, r); });
  if (!kept) clear();
  told_ = told;
  mark_ = st.changeMark();
}

void RowReadAhead::clear() {
  runs_.clear();
  hint_ = 0;
  stride_ = 0;
}

const char* RowReadAhead::find(const TableState& st, uint32_t recNo) const {
  if (runs_.empty() || !current(st)) return nullptr;
  // A walk goes on into the next run.
  size_t i = hint_ + 1;
  if (i >= runs_.size() || !runs_[i].holds(recNo)) {
    auto it = std::upper_bound(runs_.begin(), runs_.end(), recNo,
                               [](uint32_t r, const Run& run) { return r < run.first; });
    if (it == runs_.begin() || !std::prev(it)->holds(recNo)) return nullptr;
    i = size_t(std::prev(it) - runs_.begin());
  }
  hint_ = i;
  return bytes_.data() + runs_[i].at + size_t(recNo - runs_[i].first) * st.rowLength();
}

void RowReadAhead::drop(const TableState& st, uint32_t recNo) {
  auto it = std::upper_bound(runs_.begin(), runs_.end(), recNo,
                             [](uint32_t r, const Run& run) { return r < run.first; });
  if (it == runs_.begin() || !std::prev(it)->holds(recNo)) return;
  const size_t i = size_t(std::prev(it) - runs_.begin());
  Run& run = runs_[i];
  // The rows after it stay, as a run of their own.
  const Run after{recNo + 1, run.first + run.rows - recNo - 1,
                  run.at + size_t(recNo + 1 - run.first) * st.rowLength()};
  run.rows = recNo - run.first;
  const bool empty = run.rows == 0;
  if (after.rows > 0) runs_.insert(runs_.begin() + long(i) + 1, after);
  if (empty) runs_.erase(runs_.begin() + long(i));
  hint_ = 0;
}

Status RowReadAhead::read(const TableState& st, std::vector<uint32_t> recNos) {
  clear();
  if (!told_ || recNos.empty()) return Status::ok();
  const size_t len = st.rowLength();
  // The rows in the walk's order while they take, with the short gaps
  // between them, no more than the budget (the first always).
  size_t wanted = 1, bytes = len;
  int stride = recNos.size() > 1 && recNos[1] != recNos[0] ? int(recNos[1] > recNos[0]) * 2 - 1 : 0;
  for (; wanted < recNos.size(); ++wanted) {
    const uint32_t a = recNos[wanted - 1], b = recNos[wanted];
    const uint64_t apart = a < b ? b - a : a - b;
    if (apart != 1 || int(b > a) * 2 - 1 != stride) stride = 0;
    const uint64_t gap = apart > 0 ? (apart - 1) * len : 0;
    const size_t more = apart == 0 ? 0 : len + (gap <= kJoinGap ? size_t(gap) : 0);
    if (bytes + more > kBudgetBytes) break;
    bytes += more;
  }
  recNos.resize(wanted);
  stride_ = stride;
  lastRead_ = recNos.back();
  // A walk in an order that follows the file's comes sorted already.
  if (stride < 0) {
    std::reverse(recNos.begin(), recNos.end());
  } else if (!std::is_sorted(recNos.begin(), recNos.end())) {
    std::sort(recNos.begin(), recNos.end());
  }
  recNos.erase(std::unique(recNos.begin(), recNos.end()), recNos.end());
  // Rows close together in one run while the gaps read keep within twice
  // the budget; a row past it starts a run of its own.
  size_t used = 0;
  for (size_t i = 0; i < recNos.size(); ++i) {
    const uint64_t gap = i > 0 ? uint64_t(recNos[i] - recNos[i - 1] - 1) * len : kJoinGap + 1;
    if (gap <= kJoinGap && used + gap + len <= 2 * kBudgetBytes) {
      runs_.back().rows += recNos[i] - recNos[i - 1];
      used += size_t(gap) + len;
    } else {
      runs_.push_back({recNos[i], 1, used});
      used += len;
    }
  }
  return readRuns(st, used);
}

Status RowReadAhead::readOnFrom(const TableState& st, uint32_t recNo, int dir, size_t rows) {
  clear();
  if (!told_ || recNo == 0 || recNo > st.rowCount()) return Status::ok();
  const uint32_t room = dir > 0 ? st.rowCount() - recNo + 1 : recNo;
  const uint32_t n =
      uint32_t(std::clamp<size_t>(std::min<size_t>(rows, kBudgetBytes / st.rowLength()), 1, room));
  stride_ = n > 1 ? dir : 0;
  lastRead_ = dir > 0 ? recNo + n - 1 : recNo - n + 1;
  runs_.push_back({std::min(recNo, lastRead_), n, 0});
  return readRuns(st, size_t(n) * st.rowLength());
}

Status RowReadAhead::readRuns(const TableState& st, size_t bytes) {
  const size_t len = st.rowLength();
  // Made once in full, so that growing never copies what the next read
  // overwrites anyway.
  if (bytes_.capacity() < kBudgetBytes) bytes_.reserve(kBudgetBytes);
  if (bytes_.size() < bytes) bytes_.resize(bytes);
  std::vector<FileHandle::Piece> pieces;
  pieces.reserve(runs_.size());
  for (const Run& run : runs_) {
    pieces.push_back({st.rowOffset(run.first), size_t(run.rows) * len, bytes_.data() + run.at});
  }
  Status s = st.dbf().readEach(pieces);
  if (!s) clear();
  return s;
}

}  // namespace xb
