// The B-tree of one tag over pages (NsxPageStore.h): keys live in branch
// pages as well as leaves, each entry exactly once, ordered by key bytes
// then record number. Seeks and walks (Cursor), inserts with leaf and
// branch splits, erases with merges and rotations between neighbours, and
// the bulk build of a whole tag, and range counts that read the pages inside
// a range without decoding them. Every leaf but the first has its first
// entry encoded against the branch key before it, as the other engine
// writes them; an operation that changes the branch key in front of a leaf
// writes that leaf anew, so a leaf it does not touch keeps decoding.
//
// Damaged pages end an operation with Corrupt: paths are bounded in depth,
// a child never carries the root bit, a branch holds its entries in order
// and a page starts at or after the key in front of it, and a walk that
// does not advance stops. A Tree keeps the tag header it was made with: once the file's
// refresh() tells of another writer's changes, make it anew from the file.
// Not thread-safe; one Tree and its cursors are used by one thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/table/index/nsx/NsxHeader.h"
#include "platform/table/index/nsx/NsxNode.h"
#include "platform/table/index/nsx/NsxPageStore.h"

namespace xb::nsx {

// (key, record number) order: negative, zero or positive.
int compareEntry(std::string_view a, uint32_t ra, std::string_view b, uint32_t rb);

struct Entry {
  std::string key;
  uint32_t recNo = 0;
};

// Where a search stops: the first entry in order that reaches it.
struct Bound {
  std::string_view key;
  uint32_t recNo = 0;
  bool prefix = false;  // compared over key.size() bytes, record numbers aside
  bool after = false;   // reached only by entries past it, not equal to it
};

class Tree {
 public:
  // The tag whose header page lies at `headerAddress` and reads `header`.
  Tree(PageStore* store, uint32_t headerAddress, TagHeader header)
      : store_(store), headerAddress_(headerAddress), header_(std::move(header)) {}

  const TagHeader& header() const { return header_; }
  KeyFormat format() const { return header_.format(); }
  PageStore* store() const { return store_; }

  // Adds (key, recNo); an entry already present is left as it is.
  // REQUIRES: key.size() == keyLength.
  Status insert(std::string_view key, uint32_t recNo);
  // Removes (key, recNo); NotFound when the tag has no such entry.
  Status erase(std::string_view key, uint32_t recNo);

  // The number of entries whose key, compared over low.size() (resp.
  // high.size()) bytes, is >= low and <= high; a bound longer than the key
  // is cut to it, an empty one does not bound. Only the pages on the two
  // boundary paths are decoded; leaves and branches wholly inside the range
  // are counted from their headers. Corrupt when a page on the way is
  // damaged or reached twice.
  Status countRange(std::string_view low, std::string_view high, uint64_t* count) const;

  // Replaces the tag's tree by one holding `sorted` (ascending, distinct),
  // packed full in the bulk layout (NsxBulk.h), writes the new root into the tag header page and frees the
  // old tree's pages (those of a damaged old tree are left where they are).
  Status build(const std::vector<Entry>& sorted);

 private:
  friend class Cursor;
  friend class CursorPath;
  // A page on the path of a change, its node to change.
  struct Frame {
    uint32_t address = 0;
    Node node;
    std::string prev;  // key before the node's first leaf entry; empty: none
    size_t at = 0;     // the child taken, or the entry where the path ends
  };
  using Path = std::vector<Frame>;
  // A page on a cursor's path: its node as the store keeps it, never
  // changed.
  struct Visit {
    uint32_t address = 0;
    std::shared_ptr<const Node> node;
    std::string prev;  // as Frame's
    size_t at = 0;
  };

  // The node of the page at `address`, `depth` levels under the root, whose
  // first leaf entry follows `prev`; Corrupt when it breaks the tree's order
  // (see the file's opening comment).
  Status loadNode(uint32_t address, std::string_view prev, size_t depth,
                  std::shared_ptr<const Node>* out) const;
  // loadNode() of a page an insert changes: a leaf not kept is decoded into
  // *scratch, not kept (*out then points at it, owning nothing, while
  // *scratch stays). *held: the page was at hand before (NsxPageStore.h).
  Status loadToChange(uint32_t address, std::string_view prev, size_t depth, Node* scratch,
                      std::shared_ptr<const Node>* out, bool* held) const;
  // loadNode()'s checks of the node `n` of the page at `address`.
  Status checkNode(uint32_t address, std::string_view prev, size_t depth, const Node& n) const;
  // loadNode() into a frame of its own.
  Status load(uint32_t address, const std::string& prev, size_t depth, Frame* out) const;
  // The path to (key, recNo): ends at the branch entry equal to it (*found),
  // or at the leaf where it belongs, `at` its place there.
  Status descend(std::string_view key, uint32_t recNo, Path* path, bool* found) const;
  // descend() over the nodes as the store keeps them, none copied; with
  // `scratch`, its leaf loaded by loadToChange() (*leafHeld, optional: the
  // leaf's page was at hand).
  Status descendVisits(std::string_view key, uint32_t recNo, std::vector<Visit>* path, bool* found,
                       Node* scratch = nullptr, bool* leafHeld = nullptr) const;
  // The visits' nodes copied into *path, to change, its frames' buffers
  // kept; the last one's only with `leafNode` (the caller sets it
  // otherwise).
  static void framesOf(const std::vector<Visit>& visits, bool leafNode, Path* path);
  Status put(const Frame& f);
  Status setRoot(uint32_t address);
  // Writes the path's pages from the leaf up, splitting those too full;
  // `grown` (optional) holds the leaf's entries as they lie.
  Status splitUp(Path* path, const LeafBytes* grown = nullptr);
  // Where the grown leaf `n` splits: the entry that goes up, chosen as
  // leafSplit() of NsxTree.cpp chooses it, from the sizes of the entries as
  // they lie. *starts: where each entry begins, then the end.
  size_t grownLeafSplit(const Node& n, const LeafBytes& grown, std::vector<size_t>* starts) const;
  // Writes one half of a split leaf: entries [from, to) of `grown` (null:
  // none) as they lie where they fit and keep the width, else encoded.
  Status putHalf(const Frame& half, const LeafBytes* grown, size_t from, size_t to);
  Status rebalance(std::string_view key, uint32_t recNo);
  // The page beside an empty one under the same parent (the left one when
  // there is one), and the parent's entry between the two.
  struct Neighbour {
    Frame page;
    bool left = false;
    size_t sep = 0;
  };
  // Mends an empty leaf or an entry-less branch at path[d] (d > 0) from its
  // neighbour: merged into one page when both fit, else one entry rotated.
  Status mend(Path* path, size_t d);
  Status mendLeaf(Path* path, size_t d, Neighbour* n);
  Status mendBranch(Path* path, size_t d, Neighbour* beside);
  Status collapseRoot(Frame* root);
  Status writeTree(const std::vector<Entry>& sorted);
  // Every page of the tree under `root`, branches first.
  Status pagesUnder(uint32_t root, std::vector<uint32_t>* out) const;
  struct Counting;
  // Adds to *c the entries under the page at `address` that reach `lo` and
  // do not reach `hi` (nullptr: no such bound).
  Status countUnder(uint32_t address, const std::string& prev, size_t depth, const Bound* lo,
                    const Bound* hi, Counting* c) const;
  // Adds every entry under the page, from its pages' headers alone.
  Status countWhole(uint32_t address, size_t depth, Counting* c) const;
  // countWhole() of each of `children`, pages `depth` levels down, read
  // ahead as a pass.
  Status countChildren(std::span<const uint32_t> children, size_t depth, Counting* c) const;

  // Whether the branch `n` read at `address` holds its entries in order;
  // a branch found in order is not checked again until this tree writes it
  // (a seek then pays one look-up per level, not a pass over its keys).
  bool branchInOrder(uint32_t address, const Node& n) const;
  uint32_t& orderedSlot(uint32_t address) const;

  PageStore* store_;
  uint32_t headerAddress_;
  TagHeader header_;
  // Branches last found in order, by address (0: none), one slot each for
  // the addresses that share it: room for every branch of a tag of a few
  // million entries, so that a seek rarely checks one again.
  mutable std::array<uint32_t, 2048> ordered_{};
  // The leaf an insert decodes and changes, and the path to it, their
  // buffers kept for the next insert.
  Node leafScratch_;
  std::vector<Visit> insertPath_;
  // What a split goes through, kept for the next: the path written, the
  // page split off, the key that goes up and where a grown leaf's entries
  // start.
  Path splitPath_;
  Frame splitRight_;
  std::string splitKey_;
  std::vector<size_t> splitStarts_;
};

// The pages of a cursor's place, root first. A visit let go (popped or
// cleared) keeps its buffer for the next one pushed. A copy takes the live
// visits only, sharing their nodes. push() may move every visit: a
// reference to one is not kept across it.
class CursorPath {
 public:
  CursorPath() = default;
  CursorPath(const CursorPath& o) : frames_(o.frames_.begin(), o.frames_.begin() + long(o.size_)), size_(o.size_) {}
  CursorPath(CursorPath&& o) noexcept : frames_(std::move(o.frames_)), size_(std::exchange(o.size_, 0)) {}
  CursorPath& operator=(const CursorPath& o) {
    if (this == &o) return *this;
    size_ = 0;
    for (size_t i = 0; i < o.size_; ++i) push() = o.frames_[i];
    return *this;
  }
  CursorPath& operator=(CursorPath&& o) noexcept {
    frames_ = std::move(o.frames_);
    size_ = std::exchange(o.size_, 0);
    return *this;
  }

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  Tree::Visit& operator[](size_t i) { return frames_[i]; }
  Tree::Visit& back() { return frames_[size_ - 1]; }
  const Tree::Visit& back() const { return frames_[size_ - 1]; }
  // A visit at the end, holding what the last one there held.
  Tree::Visit& push() {
    if (size_ == frames_.size()) frames_.emplace_back();
    return frames_[size_++];
  }
  void pop() { --size_; }
  // REQUIRES: n <= size().
  void cut(size_t n) { size_ = n; }
  void clear() { size_ = 0; }

 private:
  std::vector<Tree::Visit> frames_;
  size_t size_ = 0;
};

// A place in a tag's order, on an entry or off either end.
class Cursor {
 public:
  explicit Cursor(const Tree* tree) : tree_(tree) {}
  // Off the order of `tree` (not valid()); the pages' buffers are kept for
  // the next positioning call to load over.
  void retarget(const Tree* tree) {
    tree_ = tree;
    hasLast_ = false;
    path_.clear();
  }

  Status first();
  Status last();
  // The first entry at or after (key, recNo) (recNo 0: the first of key).
  Status seek(std::string_view key, uint32_t recNo = 0);
  // The first entry whose key, over prefix.size() bytes, is >= prefix
  // (> prefix with `after`); a prefix longer than the key length is cut to
  // it. Off the end (valid() false) when there is none.
  Status seekPrefix(std::string_view prefix, bool after = false);
  Status next();
  Status prev();

  bool valid() const { return !path_.empty(); }
  // REQUIRES: valid().
  std::string_view key() const { return top().node->key(top().at); }
  uint32_t recNo() const { return top().node->recs[top().at]; }

 private:
  const Tree::Visit& top() const { return path_.back(); }
  // Loads the page at `address` into *out (see Tree::loadNode()).
  Status visit(uint32_t address, const std::string& prev, size_t depth, Tree::Visit* out) const;
  Status down(uint32_t address, std::string prev, bool leftmost);
  Status seekTo(const Bound& bound);
  // A walk's step must move on in order: within a leaf against the entry
  // beside it, across pages against the entry it left (noteLeaving()),
  // so that damaged pages never lead it back or round in a loop.
  Status checkAdvance(bool forward);
  void noteLeaving();
  Status stepInLeaf(bool forward);

  const Tree* tree_;
  CursorPath path_;
  std::string lastKey_;
  uint32_t lastRec_ = 0;
  bool hasLast_ = false;
};

}  // namespace xb::nsx
