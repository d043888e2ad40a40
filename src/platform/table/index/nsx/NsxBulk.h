// A whole tag packed into pages at once, as the other engine packs a tag it
// builds: leaves filled in key order as full as a page allows, the entry
// after a full leaf going up into the branch above it and each leaf's first
// entry encoded against that branch key; branches filled with as many
// children as they hold, level by level; pages laid out children first,
// each branch right after its last child, the root last. For the same
// entries and record-number width the leaves are byte for byte the other
// engine's.
//
// The entries are read in order from a source twice (once to place them,
// once to encode them), never held whole: a tag larger than memory packs
// from entries merged off the disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/table/index/nsx/NsxLayout.h"

namespace xb::nsx {

// A tag's entries, read one after another, ascending by (key, record
// number) and distinct. Used by one thread.
class EntrySource {
 public:
  virtual ~EntrySource() = default;
  // Starts again at the first entry; the same entries follow every time.
  virtual Status rewind() = 0;
  // The next entry: *key points at its width() bytes, valid until the next
  // call. False at the end, or when reading failed (failure() tells).
  virtual bool next(const char** key, uint32_t* recNo) = 0;
  virtual int width() const = 0;
  // Why next() last returned false, if it was not the end.
  virtual Status failure() const { return Status::ok(); }
};

// A tag's entries in memory, the keys back to back:
// keys.size() == recNos.size() * width.
struct SortedKeys {
  int width = 1;
  std::vector<char> keys;
  std::vector<uint32_t> recNos;

  size_t count() const { return recNos.size(); }
  const char* key(size_t i) const { return keys.data() + i * size_t(width); }
};

// SortedKeys read as a source. `keys` must outlive it.
class SortedKeysSource final : public EntrySource {
 public:
  explicit SortedKeysSource(const SortedKeys* keys) : keys_(keys) {}
  Status rewind() override {
    at_ = 0;
    return Status::ok();
  }
  bool next(const char** key, uint32_t* recNo) override {
    if (at_ >= keys_->count()) return false;
    *key = keys_->key(at_);
    *recNo = keys_->recNos[at_++];
    return true;
  }
  int width() const override { return keys_->width; }

 private:
  const SortedKeys* keys_;
  size_t at_ = 0;
};

class BulkTree {
 public:
  // Reads `source` from its start and decides where its entries fall into
  // pages, with leaf record numbers `recWidth` bytes wide. Fails with
  // Corrupt when its keys are not f.length wide, its entries not ascending
  // and distinct, or a record number does not fit `recWidth`; with the
  // source's failure when it cannot be read. `source` must outlive *out.
  static Status pack(EntrySource* source, KeyFormat f, int recWidth, BulkTree* out);

  // Pages in the order they are laid out; the last one is the root.
  size_t pageCount() const { return order_.size(); }
  // Encodes every page in layout order, its children at addresses[their
  // page numbers], and hands page i (kPageSize bytes) to put(i, page);
  // the first failure of put() or of reading the source again ends it.
  // REQUIRES: addresses.size() == pageCount().
  using PagePut = std::function<Status(size_t i, const char* page)>;
  Status encodePages(const std::vector<uint32_t>& addresses, const PagePut& put) const;

 private:
  struct Place {
    size_t level = 0;  // 0: a leaf
    size_t index = 0;  // among the pages of its level, in key order
  };
  // Branch level l + 1 over the pages of level l: branch g has the children
  // [firstChild[g], firstChild[g + 1]), and between children c and c + 1
  // lies the entry ups[c] (an index into upKeys_ / upRecNos_).
  struct Level {
    std::vector<size_t> firstChild;
    std::vector<size_t> ups;
  };
  class LeafPlanner;

  void shapeBranches();
  void placeUnder(size_t level, size_t index);
  // Leaf `index` from the source, which stands right after the entry going
  // up before it (at the first entry for leaf 0); *prev holds that entry's
  // key on entry and the leaf's last key on return.
  Status encodeLeaf(size_t index, std::string* prev, char* page) const;
  void encodeBranch(const Place& p, bool root, const std::vector<uint32_t>& addresses, char* page) const;

  EntrySource* source_ = nullptr;
  KeyFormat format_;
  int recWidth_ = 2;
  size_t count_ = 0;  // entries in the source
  // Between leaves k and k + 1 lies the entry leafUps_[k] (its index in
  // the source), which goes up, its key and record number kept here;
  // leaf k holds the entries from the one after leafUps_[k - 1] to it.
  std::vector<size_t> leafUps_;
  std::string upKeys_;
  std::vector<uint32_t> upRecNos_;
  std::vector<Level> levels_;  // levels_[l] makes level l + 1
  std::vector<Place> order_;
  std::vector<std::vector<size_t>> pageOf_;  // [level][index] -> page number
};

}  // namespace xb::nsx
