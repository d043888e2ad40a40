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

// The end of a source's entries: Corrupt when it ended early, else its
// failure.
Status endOf(const EntrySource& source) {
  Status s = source.failure();
  return s ? corruptNsx() : s;
}

}  // namespace

// Reads the entries once and keeps which go up between leaves. A leaf
// takes entries while they fit; the first that does not goes up, unless it
// is the very last entry: the leaf then gives up its own last entry
// instead, so the last leaf is not left empty.
class BulkTree::LeafPlanner {
 public:
  LeafPlanner(BulkTree* tree) : t_(tree), length_(size_t(tree->format_.length)) {}

  Status run() {
    EntrySource& source = *t_->source_;
    Status s = source.rewind();
    if (!s) return s;
    const uint64_t widest = t_->recWidth_ >= 4 ? 0xFFFFFFFFull : (1ull << (8 * t_->recWidth_)) - 1;
    const char* key = nullptr;
    uint32_t recNo = 0;
    size_t x = 0;
    for (; source.next(&key, &recNo); ++x) {
      if (x > 0) {
        const int c = std::memcmp(prev_.data(), key, length_);
        if (c > 0 || (c == 0 && prevRecNo_ >= recNo)) return corruptNsx();
      }
      if (recNo > widest) return corruptNsx();
      if (pending_) {
        up(pendingAt_, pendingKey_, pendingRecNo_);
        pending_ = false;
        leafStart_ = x;
        used_ = kLeafHeader;
      }
      used_ += encodeLeafEntry(key, x > 0 ? prev_.data() : nullptr, recNo, t_->recWidth_, t_->format_,
                               scratch_);
      if (used_ > kPageSize) {
        pending_ = true;
        pendingAt_ = x;
        pendingKey_.assign(key, length_);
        pendingRecNo_ = recNo;
        shiftable_ = x > leafStart_ + 1;
        shiftKey_ = prev_;
        shiftRecNo_ = prevRecNo_;
      }
      prev_.assign(key, length_);
      prevRecNo_ = recNo;
    }
    s = source.failure();
    if (!s) return s;
    t_->count_ = x;
    if (pending_) {
      if (shiftable_)
        up(pendingAt_ - 1, shiftKey_, shiftRecNo_);
      else
        up(pendingAt_, pendingKey_, pendingRecNo_);
    }
    return Status::ok();
  }

 private:
  void up(size_t at, const std::string& key, uint32_t recNo) {
    t_->leafUps_.push_back(at);
    t_->upKeys_ += key;
    t_->upRecNos_.push_back(recNo);
  }

  BulkTree* t_;
  size_t length_;
  char scratch_[kMaxLeafEntry];
  std::string prev_;
  uint32_t prevRecNo_ = 0;
  size_t leafStart_ = 0;
  size_t used_ = kLeafHeader;
  // The entry that did not fit the leaf before it, going up unless it is
  // the last one; then the entry before it (the shift) goes up instead.
  bool pending_ = false;
  size_t pendingAt_ = 0;
  std::string pendingKey_;
  uint32_t pendingRecNo_ = 0;
  bool shiftable_ = false;
  std::string shiftKey_;
  uint32_t shiftRecNo_ = 0;
};

Status BulkTree::pack(EntrySource* source, KeyFormat f, int recWidth, BulkTree* out) {
  if (source->width() != f.length) return corruptNsx();
  *out = BulkTree{};
  out->source_ = source;
  out->format_ = f;
  out->recWidth_ = recWidth;
  Status s = LeafPlanner(out).run();
  if (!s) return s;
  out->shapeBranches();
  out->placeUnder(out->levels_.size(), 0);
  return Status::ok();
}

void BulkTree::shapeBranches() {
  const size_t capacity = size_t(branchCapacity(format_.length));
  std::vector<size_t> ups(leafUps_.size());
  for (size_t k = 0; k < ups.size(); ++k) ups[k] = k;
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

Status BulkTree::encodePages(const std::vector<uint32_t>& addresses, const PagePut& put) const {
  Status s = source_->rewind();
  std::string prev;
  Page page;
  for (size_t i = 0; s && i < order_.size(); ++i) {
    const Place& p = order_[i];
    const bool root = i + 1 == order_.size();
    if (p.level > 0) {
      encodeBranch(p, root, addresses, page.data());
    } else {
      s = encodeLeaf(p.index, &prev, page.data());
      if (root) page[0] = char(kLeafBit | kRootBit);
    }
    if (s) s = put(i, page.data());
  }
  return s;
}

Status BulkTree::encodeLeaf(size_t index, std::string* prev, char* page) const {
  const char* key = nullptr;
  uint32_t recNo = 0;
  // The entry going up before this leaf: the key its first entry leans on.
  if (index > 0) {
    if (!source_->next(&key, &recNo)) return endOf(*source_);
    prev->assign(key, size_t(format_.length));
  }
  const size_t first = index == 0 ? 0 : leafUps_[index - 1] + 1;
  const size_t end = index < leafUps_.size() ? leafUps_[index] : count_;
  std::memset(page, 0, kPageSize);
  size_t at = kLeafHeader;
  for (size_t k = first; k < end; ++k) {
    if (!source_->next(&key, &recNo)) return endOf(*source_);
    at = putLeafEntry(page, at, key, k > 0 ? prev->data() : nullptr, recNo, recWidth_, format_);
    // Entries read again other than the first time would no longer fit.
    if (at == 0) return corruptNsx();
    prev->assign(key, size_t(format_.length));
  }
  page[0] = char(kLeafBit);
  page[1] = char(end > first ? recWidth_ : kEmptyLeafWidth);
  storeU16(page + 2, uint16_t(end - first));
  storeU16(page + 4, uint16_t(at));
  return Status::ok();
}

void BulkTree::encodeBranch(const Place& p, bool root, const std::vector<uint32_t>& addresses,
                            char* page) const {
  const Level& below = levels_[p.level - 1];
  const std::vector<size_t>& children = pageOf_[p.level - 1];
  const size_t width = size_t(format_.length);
  Node branch;
  branch.leaf = false;
  branch.root = root;
  branch.width = width;
  const size_t from = below.firstChild[p.index], to = below.firstChild[p.index + 1];
  for (size_t c = from; c < to; ++c) {
    branch.children.push_back(addresses[children[c]]);
    if (c + 1 == to) break;
    const size_t up = below.ups[c];
    branch.insert(branch.count(), std::string_view(upKeys_.data() + up * width, width), upRecNos_[up]);
  }
  encodeNode(branch, format_, page);
}

}  // namespace xb::nsx
