// A whole tag packed into pages at once, as the other engine packs a tag it
// builds: leaves filled in key order as full as a page allows, the entry
// after a full leaf going up into the branch above it and each leaf's first
// entry encoded against that branch key; branches filled with as many
// children as they hold, level by level; pages laid out children first,
// each branch right after its last child, the root last. For the same
// entries and record-number width the leaves are byte for byte the other
// engine's.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/table/index/nsx/NsxLayout.h"

namespace xb::nsx {

// A tag's entries, ascending by (key, record number) and distinct, the keys
// back to back: keys.size() == recNos.size() * width.
struct SortedKeys {
  int width = 1;
  std::vector<char> keys;
  std::vector<uint32_t> recNos;

  size_t count() const { return recNos.size(); }
  const char* key(size_t i) const { return keys.data() + i * size_t(width); }
};

class BulkTree {
 public:
  // Decides where `sorted` falls into pages, with leaf record numbers
  // `recWidth` bytes wide; the pages' bytes are made by encodePage(), so a
  // whole tag never sits in memory twice. Fails
  // with Corrupt when its keys are not f.length wide, its entries not
  // ascending and distinct, or a record number does not fit `recWidth`.
  // `sorted` must outlive *out.
  static Status pack(const SortedKeys& sorted, KeyFormat f, int recWidth, BulkTree* out);

  // Pages in the order they are laid out; the last one is the root.
  size_t pageCount() const { return order_.size(); }
  // Writes all kPageSize bytes of page i, its children at
  // addresses[their page numbers]. REQUIRES: addresses.size() == pageCount().
  void encodePage(size_t i, const std::vector<uint32_t>& addresses, char* page) const;

 private:
  struct Place {
    size_t level = 0;  // 0: a leaf
    size_t index = 0;  // among the pages of its level, in key order
  };
  // Branch level l + 1 over the pages of level l: branch g has the children
  // [firstChild[g], firstChild[g + 1]), and between children c and c + 1
  // lies the entry ups[c] (an index into the sorted entries).
  struct Level {
    std::vector<size_t> firstChild;
    std::vector<size_t> ups;
  };

  Status packLeaves();
  void shapeBranches();
  void placeUnder(size_t level, size_t index);
  void encodeLeaf(size_t index, char* page) const;
  void encodeBranch(const Place& p, bool root, const std::vector<uint32_t>& addresses, char* page) const;

  const SortedKeys* sorted_ = nullptr;
  KeyFormat format_;
  int recWidth_ = 2;
  // Between leaves k and k + 1 lies the entry leafUps_[k], which goes up;
  // leaf k holds the entries from the one after leafUps_[k - 1] to it.
  std::vector<size_t> leafUps_;
  std::vector<Level> levels_;  // levels_[l] makes level l + 1
  std::vector<Place> order_;
  std::vector<std::vector<size_t>> pageOf_;  // [level][index] -> page number
};

}  // namespace xb::nsx
