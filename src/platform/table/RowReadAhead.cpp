// Rows read ahead of a walk, in runs.
#include "platform/table/RowReadAhead.h"

#include <algorithm>

namespace xb {

void RowReadAhead::sync(const TableState& st, bool told) {
  bool kept = told && told_ && st.changedSince(mark_, [this](uint32_t r) {
    auto it = std::lower_bound(at_.begin(), at_.end(), std::make_pair(r, size_t(0)));
    if (it != at_.end() && it->first == r) at_.erase(it);
  });
  if (!kept) clear();
  told_ = told;
  mark_ = st.changeMark();
}

void RowReadAhead::clear() {
  used_ = 0;
  at_.clear();
}

const char* RowReadAhead::row(const TableState& st, uint32_t recNo) const {
  TableState::ChangeMark now = st.changeMark();
  if (at_.empty() || now.epoch != mark_.epoch || now.count != mark_.count) return nullptr;
  for (size_t i = hint_; i < at_.size() && i <= hint_ + 1; ++i) {
    if (at_[i].first == recNo) {
      hint_ = i;
      return bytes_.data() + at_[i].second;
    }
  }
  auto it = std::lower_bound(at_.begin(), at_.end(), std::make_pair(recNo, size_t(0)));
  if (it == at_.end() || it->first != recNo) return nullptr;
  hint_ = size_t(it - at_.begin());
  return bytes_.data() + it->second;
}

Status RowReadAhead::read(const TableState& st, std::vector<uint32_t> recNos) {
  clear();
  if (!told_ || recNos.empty()) return Status::ok();
  const size_t len = st.rowLength();
  recNos.resize(std::min(recNos.size(), std::max<size_t>(1, kBudgetBytes / len)));
  // A walk in an order that follows the file's comes sorted already.
  if (!std::is_sorted(recNos.begin(), recNos.end())) std::sort(recNos.begin(), recNos.end());
  recNos.erase(std::unique(recNos.begin(), recNos.end()), recNos.end());
  // Grown once, never filled: the reads write every byte kept.
  if (bytes_.size() < 2 * kBudgetBytes) bytes_.resize(2 * kBudgetBytes);
  std::vector<std::pair<uint32_t, size_t>> runs;  // (first row, bytes)
  for (size_t first = 0; first < recNos.size();) {
    // Rows first..last-1 in one run while the gaps are short and the gaps
    // read keep within the budget.
    size_t last = first + 1;
    size_t runBytes = len;
    while (last < recNos.size()) {
      size_t gap = size_t(recNos[last] - recNos[last - 1] - 1) * len;
      if (gap > kJoinGap || used_ + runBytes + gap + len > 2 * kBudgetBytes) break;
      runBytes += gap + len;
      ++last;
    }
    size_t base = used_;
    used_ += runBytes;
    if (bytes_.size() < used_) bytes_.resize(used_);
    runs.emplace_back(recNos[first], runBytes);
    for (size_t i = first; i < last; ++i) {
      at_.emplace_back(recNos[i], base + size_t(recNos[i] - recNos[first]) * len);
    }
    first = last;
  }
  std::vector<FileHandle::Piece> pieces;
  pieces.reserve(runs.size());
  size_t base = 0;
  for (const auto& [row, bytes] : runs) {
    pieces.push_back({st.rowOffset(row), bytes, bytes_.data() + base});
    base += bytes;
  }
  Status s = st.dbf().readEach(pieces);
  if (!s) clear();
  return s;
}

}  // namespace xb
