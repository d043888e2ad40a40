// Packing a sorted tag into full leaves and branches.
#include "platform/table/index/nsx/NsxBulk.h"

#include <algorithm>
#include <cstring>

#include "platform/table/Coding.h"
#include "platform/table/index/nsx/NsxLeafCodec.h"
#include "platform/table/index/nsx/NsxNode.h"

namespace xb::nsx {

namespace {

// The record-number width of an empty root leaf, as the other engine
// writes one.
constexpr int kEmptyLeafWidth = 2;

bool inOrder(const SortedKeys& s, size_t i, size_t length) {
  const int c = std::memcmp(s.key(i - 1), s.key(i), length);
  return c < 0 || (c == 0 && s.recNos[i - 1] < s.recNos[i]);
}

}  // namespace

Status BulkTree::pack(const SortedKeys& sorted, KeyFormat f, int recWidth, BulkTree* out) {
  if (sorted.width != f.length || sorted.keys.size() != sorted.count() * size_t(f.length)) {
    return corruptNsx();
  }
  *out = BulkTree{};
  out->sorted_ = &sorted;
  out->format_ = f;
  out->recWidth_ = recWidth;
  Status s = out->packLeaves();
  if (!s) return s;
  out->shapeBranches();
  out->placeUnder(out->levels_.size(), 0);
  return Status::ok();
}

Status BulkTree::packLeaves() {
  const SortedKeys& s = *sorted_;
  const size_t n = s.count();
  const size_t length = size_t(format_.length);
  const uint64_t widest = recWidth_ >= 4 ? 0xFFFFFFFFull : (1ull << (8 * recWidth_)) - 1;
  char entry[kMaxLeafEntry];
  for (size_t i = 0;;) {
    size_t used = kLeafHeader, j = i;
    for (; j < n; ++j) {
      if ((j > 0 && !inOrder(s, j, length)) || s.recNos[j] > widest) return corruptNsx();
      used += encodeLeafEntry(s.key(j), j > 0 ? s.key(j - 1) : nullptr, s.recNos[j], recWidth_, format_, entry);
      if (used > kPageSize) break;
    }
    // The one entry left would go up and leave the last leaf empty: this
    // leaf gives up its last entry instead, and that goes up.
    if (j + 1 == n && j > i + 1) --j;
    if (j >= n) return Status::ok();
    leafUps_.push_back(j);
    i = j + 1;
  }
}

void BulkTree::shapeBranches() {
  const size_t capacity = size_t(branchCapacity(format_.length));
  std::vector<size_t> ups = leafUps_;
  size_t count = ups.size() + 1;
  while (count > 1) {
    Level level;
    std::vector<size_t> upper;
    for (size_t a = 0; a < count;) {
      size_t take = std::min(count - a, capacity + 1);
      // A last branch of one child would hold no entry.
      if (count - a - take == 1) --take;
      level.firstChild.push_back(a);
      if (a + take < count) upper.push_back(ups[a + take - 1]);
      a += take;
    }
    level.firstChild.push_back(count);
    level.ups = std::move(ups);
    ups = std::move(upper);
    count = level.firstChild.size() - 1;
    levels_.push_back(std::move(level));
  }
  pageOf_.resize(levels_.size() + 1);
  pageOf_[0].resize(leafUps_.size() + 1);
  for (size_t l = 0; l < levels_.size(); ++l) pageOf_[l + 1].resize(levels_[l].firstChild.size() - 1);
}

void BulkTree::placeUnder(size_t level, size_t index) {
  if (level > 0) {
    const Level& below = levels_[level - 1];
    for (size_t c = below.firstChild[index]; c < below.firstChild[index + 1]; ++c) placeUnder(level - 1, c);
  }
  pageOf_[level][index] = order_.size();
  order_.push_back({level, index});
}

void BulkTree::encodePage(size_t i, const std::vector<uint32_t>& addresses, char* page) const {
  const Place& p = order_[i];
  const bool root = i + 1 == order_.size();
  if (p.level > 0) return encodeBranch(p, root, addresses, page);
  encodeLeaf(p.index, page);
  if (root) page[0] = char(kLeafBit | kRootBit);
}

void BulkTree::encodeLeaf(size_t index, char* page) const {
  const SortedKeys& s = *sorted_;
  const size_t first = index == 0 ? 0 : leafUps_[index - 1] + 1;
  const size_t end = index < leafUps_.size() ? leafUps_[index] : s.count();
  std::memset(page, 0, kPageSize);
  size_t at = kLeafHeader;
  for (size_t k = first; k < end; ++k) {
    at = putLeafEntry(page, at, s.key(k), k > 0 ? s.key(k - 1) : nullptr, s.recNos[k], recWidth_, format_);
  }
  page[0] = char(kLeafBit);
  page[1] = char(end > first ? recWidth_ : kEmptyLeafWidth);
  storeU16(page + 2, uint16_t(end - first));
  storeU16(page + 4, uint16_t(at));
}

void BulkTree::encodeBranch(const Place& p, bool root, const std::vector<uint32_t>& addresses,
                            char* page) const {
  const Level& below = levels_[p.level - 1];
  const std::vector<size_t>& children = pageOf_[p.level - 1];
  Node branch;
  branch.leaf = false;
  branch.root = root;
  branch.width = size_t(format_.length);
  const size_t from = below.firstChild[p.index], to = below.firstChild[p.index + 1];
  for (size_t c = from; c < to; ++c) {
    branch.children.push_back(addresses[children[c]]);
    if (c + 1 == to) break;
    const size_t up = below.ups[c];
    branch.insert(branch.count(), std::string_view(sorted_->key(up), branch.width), sorted_->recNos[up]);
  }
  encodeNode(branch, format_, page);
}

}  // namespace xb::nsx
