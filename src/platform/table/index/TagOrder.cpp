// Blocked sorted entries of one tag.
#include "platform/table/index/TagOrder.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace xb {

namespace {
// A block filled by build() or load() starts at half of kBlockMax, so it takes 512 further inserts
// before one splits it.
constexpr size_t kBlockFill = 512;
constexpr size_t kBlockMax = 1024;

// Eight key bytes from `at` as a big-endian number: most comparisons of a
// sort end in the first sixteen bytes.
uint64_t wordOf(const char* key, int width, int at) {
  uint64_t v = 0;
  // A key shorter than the eight bytes is padded with zeros: "ABC" at width 3 gives
  // 0x4142430000000000. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended, so
  // the numbers order as memcmp does.
  for (int i = at; i < at + 8; ++i) v = (v << 8) | (i < width ? uint8_t(key[i]) : 0);
  return v;
}
// Versions of every order of the process (tags are built on several
// threads at once).
std::atomic<uint64_t> gVersions{0};
}  // namespace

void TagOrder::countsChanged() {
  countsValid_ = false;
  // Drawn from the process-wide counter, so two orders never carry the same version.
  version_ = ++gVersions;
}

void TagOrder::resizeRows(uint32_t rows) {
  // Rows cut off leave the order while keys_ still holds their bytes, because eraseEntry() finds
  // an entry by its key. When the array grows, this loop does not run.
  for (uint32_t r = rows + 1; r <= rows_; ++r) {
    if (member_[r - 1]) eraseEntry(r);
  }
  keys_.resize(size_t(rows) * size_t(width_), ' ');
  member_.resize(rows, 0);
  rows_ = rows;
}

bool TagOrder::less(uint32_t a, std::string_view key, uint32_t recNo) const {
  int c = std::memcmp(keys_.data() + size_t(a - 1) * size_t(width_), key.data(), size_t(width_));
  return c < 0 || (c == 0 && a < recNo);
}

// Two binary searches, over the blocks' last entries and then inside one block. back() needs every
// block to hold an entry, which eraseEntry() keeps true.
TagOrder::Pos TagOrder::locate(std::string_view key, uint32_t recNo) const {
  // First block whose last entry is not less than (key, recNo).
  size_t lo = 0, hi = blocks_.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (less(blocks_[mid].back(), key, recNo))
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == blocks_.size()) return end();
  const auto& b = blocks_[lo];
  auto it = std::lower_bound(b.begin(), b.end(), recNo,
                             [&](uint32_t e, uint32_t r) { return less(e, key, r); });
  return Pos{lo, size_t(it - b.begin())};
}

TagOrder::Pos TagOrder::lowerBound(std::string_view prefix, bool after) const {
  size_t n = std::min(prefix.size(), size_t(width_));
  auto before = [&](uint32_t e) {
    int c = std::string_view(keys_.data() + size_t(e - 1) * size_t(width_), n).compare(prefix.substr(0, n));
    // With `after`, keys equal to the prefix count as before it, so the search lands past all of
    // them. For keys AA, AB, BA and prefix "A" the result is AA without `after` and BA with it.
    return after ? c <= 0 : c < 0;
  };
  size_t lo = 0, hi = blocks_.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (before(blocks_[mid].back()))
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == blocks_.size()) return end();
  const auto& b = blocks_[lo];
  auto it = std::partition_point(b.begin(), b.end(), before);
  return Pos{lo, size_t(it - b.begin())};
}

void TagOrder::insertEntry(uint32_t recNo) {
  std::string_view key = keyOf(recNo);
  if (blocks_.empty()) {
    blocks_.push_back({recNo});
  } else {
    Pos p = locate(key, recNo);
    // An entry above all others has no block from locate(), so it is appended to the last one.
    if (isEnd(p)) p = Pos{blocks_.size() - 1, blocks_.back().size()};
    auto& b = blocks_[p.block];
    b.insert(b.begin() + long(p.index), recNo);
    if (b.size() > kBlockMax) {
      // 1025 entries split into 512 that stay and 513 that move to a new block right behind. `b`
      // is cut before blocks_ grows, since that insert may invalidate the reference.
      std::vector<uint32_t> tail(b.begin() + long(b.size() / 2), b.end());
      b.resize(b.size() / 2);
      blocks_.insert(blocks_.begin() + long(p.block) + 1, std::move(tail));
    }
  }
  ++size_;
  countsChanged();
}

void TagOrder::eraseEntry(uint32_t recNo) {
  Pos p = locate(keyOf(recNo), recNo);
  if (isEnd(p) || at(p) != recNo) return;
  auto& b = blocks_[p.block];
  b.erase(b.begin() + long(p.index));
  if (b.empty()) blocks_.erase(blocks_.begin() + long(p.block));
  --size_;
  countsChanged();
}

void TagOrder::update(uint32_t recNo, std::string_view key, bool member) {
  bool was = contains(recNo);
  bool same = std::memcmp(keys_.data() + size_t(recNo - 1) * size_t(width_), key.data(),
                          size_t(width_)) == 0;
  if (was && member && same) return;
  // The old entry goes before its key is overwritten, and the new one is inserted after, as both
  // steps look the row up through keys_.
  if (was) eraseEntry(recNo);
  std::memcpy(keys_.data() + size_t(recNo - 1) * size_t(width_), key.data(), size_t(width_));
  member_[recNo - 1] = member ? 1 : 0;
  if (member) insertEntry(recNo);
}

void TagOrder::build(uint32_t rows, std::vector<char> keys, std::vector<uint8_t> member) {
  rows_ = rows;
  keys_ = std::move(keys);
  member_ = std::move(member);
  struct Entry {
    uint64_t head[2];
    uint32_t recNo;
  };
  std::vector<Entry> entries;
  entries.reserve(rows);
  for (uint32_t r = 1; r <= rows; ++r) {
    if (!member_[r - 1]) continue;
    const char* k = keys_.data() + size_t(r - 1) * size_t(width_);
    entries.push_back({{wordOf(k, width_, 0), wordOf(k, width_, 8)}, r});
  }
  const char* base = keys_.data();
  size_t w = size_t(width_);
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    if (w > 16) {
      // Equal heads mean the first sixteen bytes match, so only the rest is compared.
      int c = std::memcmp(base + (a.recNo - 1) * w + 16, base + (b.recNo - 1) * w + 16, w - 16);
      if (c != 0) return c < 0;
    }
    return a.recNo < b.recNo;
  });
  blocks_.clear();
  for (size_t i = 0; i < entries.size(); i += kBlockFill) {
    std::vector<uint32_t> b;
    size_t n = std::min(kBlockFill, entries.size() - i);
    b.reserve(n);
    for (size_t j = 0; j < n; ++j) b.push_back(entries[i + j].recNo);
    blocks_.push_back(std::move(b));
  }
  size_ = entries.size();
  countsChanged();
}

bool TagOrder::load(uint32_t rows, std::vector<char> keys, std::vector<uint8_t> member,
                    const std::vector<uint32_t>& sorted) {
  rows_ = rows;
  keys_ = std::move(keys);
  member_ = std::move(member);
  blocks_.clear();
  size_ = 0;
  size_t members = 0;
  for (uint8_t m : member_) members += m ? 1 : 0;
  // An equal count, members only and strictly ascending order together prove that each member is
  // listed exactly once; a duplicate fails less().
  bool ok = sorted.size() == members;
  for (size_t i = 0; ok && i < sorted.size(); ++i) {
    uint32_t r = sorted[i];
    ok = r >= 1 && r <= rows && member_[r - 1];
    if (ok && i > 0) ok = less(sorted[i - 1], keyOf(r), r);
  }
  if (!ok) {
    // A rejected list still leaves a complete order, sorted afresh from the keys.
    build(rows, std::move(keys_), std::move(member_));
    return false;
  }
  for (size_t i = 0; i < sorted.size(); i += kBlockFill) {
    size_t n = std::min(kBlockFill, sorted.size() - i);
    blocks_.emplace_back(sorted.begin() + long(i), sorted.begin() + long(i + n));
  }
  size_ = sorted.size();
  countsChanged();
  return true;
}

std::vector<uint32_t> TagOrder::sortedEntries() const {
  std::vector<uint32_t> out;
  out.reserve(size_);
  for (const auto& b : blocks_) out.insert(out.end(), b.begin(), b.end());
  return out;
}

TagOrder::Pos TagOrder::next(Pos p) const {
  if (isEnd(p)) return p;
  // Stepping off the last block gives {blocks_.size(), 0}, which equals end().
  if (++p.index >= blocks_[p.block].size()) return Pos{p.block + 1, 0};
  return p;
}

TagOrder::Pos TagOrder::prev(Pos p) const {
  if (p.index > 0) return Pos{p.block, p.index - 1};
  // From end() this reaches the last entry of the last block.
  return Pos{p.block - 1, blocks_[p.block - 1].size() - 1};
}

TagOrder::Pos TagOrder::last() const {
  if (blocks_.empty()) return end();
  return Pos{blocks_.size() - 1, blocks_.back().size() - 1};
}

size_t TagOrder::ordinal(Pos p) const {
  if (!countsValid_) {
    // Rebuilt on the first call after a change. Blocks of 512, 512 and 100 give 0, 512, 1024,
    // 1124, so place {2, 5} is 1029; the extra slot answers for end().
    before_.resize(blocks_.size() + 1);
    size_t n = 0;
    for (size_t i = 0; i < blocks_.size(); ++i) {
      before_[i] = n;
      n += blocks_[i].size();
    }
    before_[blocks_.size()] = n;
    countsValid_ = true;
  }
  return before_[std::min(p.block, blocks_.size())] + (isEnd(p) ? 0 : p.index);
}

}  // namespace xb
