// The pages of one NSX file kept in memory, up to a fixed number, as they
// are on disk. When full, a new page takes the place of one not read since
// the clock hand last passed it (second chance): the upper levels of the
// trees, read by every seek, stay; a page read once goes first, and a page
// just kept stays long enough for the walk or count that read it to use it
// again. Knows nothing of the file's changes: its owner clears it or drops
// a page when the file moved on.
//
// Beside a page it may keep the node decoded from it (NsxNode.h), so that a
// seek visiting the page again does not decode it again: a decoded node
// goes whenever its page's bytes go or are kept anew, so it is exactly as
// current as they are. Decoded nodes take up to a budget of bytes; past
// it a page is kept without one.
//
// Found through a small open-addressing table of (address, slot) beside
// the pages, so a lookup touches one or two cache lines before the page
// itself, and clearing it (at every other PC's commit) frees nothing.
//
// Beside the pages kept it holds one run of pages read ahead for a pass
// over a range (a count, a walk), never kept: a pass reads each page once,
// and keeping it would take memory the process never touched, which costs
// more than reading the page again (IndexBench prints what a new page of
// memory costs). find() serves the run's pages as it serves the pages
// kept, and they go as kept pages go: keep(), drop() and clear() forget
// them as well.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/index/nsx/NsxLayout.h"
#include "platform/table/index/nsx/NsxNode.h"

namespace xb::nsx {

class PageCache {
 public:
  explicit PageCache(size_t capacity, size_t decodedBudget = 0);

  // The page's bytes, or nullptr when it is neither kept nor in the run; a
  // page found counts as read. The bytes stay valid until the next keep(),
  // drop(), clear() or newRun().
  const char* find(uint32_t address);
  bool contains(uint32_t address) const {
    return lookup(address) != kAbsent || inRun(address) != kAbsent;
  }
  // Keeps (or replaces) the kPageSize bytes at `page` as page `address`.
  // REQUIRES: address != 0 (the file's header, never a tree page).
  void keep(uint32_t address, const char* page);
  void drop(uint32_t address);
  void clear();
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

  // The node keepDecoded() gave for the page at `address`, decoded in
  // format `f` against `prev`, while the page's bytes are the ones it was
  // decoded from; else null. A node found counts as a read of its page.
  std::shared_ptr<const Node> decoded(uint32_t address, KeyFormat f, std::string_view prev);
  // Keeps `node`, decoded from the bytes kept now for `address` in format
  // `f` against `prev`, beside them while the budget allows; a page not
  // kept keeps nothing.
  void keepDecoded(uint32_t address, KeyFormat f, std::string_view prev,
                   std::shared_ptr<Node> node);
  // How many pages a run holds.
  static constexpr size_t kRunPages = 32;
  // Forgets the run held and answers its buffer, room for kRunPages pages:
  // read the pages into it, then runHolds().
  char* newRun();
  // The buffer newRun() answered holds the pages at `addresses` (at most
  // kRunPages, none 0), one after another.
  void runHolds(const uint32_t* addresses, size_t n);

  // Bytes the decoded nodes kept take.
  size_t decodedBytes() const { return decodedBytes_; }
  // A node to decode a page into: one this cache let go of and nobody
  // holds any more (its buffers kept), or a new one.
  std::shared_ptr<Node> spareNode();

 private:
  static constexpr uint32_t kAbsent = UINT32_MAX;
  struct Decoded {
    std::shared_ptr<Node> node;  // null: none kept; never changed while kept
    std::string prev;                  // what a leaf's first entry was decoded against
    KeyFormat format;
    size_t bytes = 0;
  };
  struct Entry {
    uint32_t address = 0;  // 0: empty
    uint32_t slot = 0;
  };

  static constexpr size_t kFirstEntries = 64;
  // Pages are held in chunks of this many, added as the cache fills: no
  // page moves, and a file little read holds little.
  static constexpr uint32_t kChunkPages = 64;
  // Memory for kChunkPages pages, mapped with it in place (see chunks_).
  static Page* newChunk();
  Page& pageAt(uint32_t slot) { return chunks_[slot / kChunkPages][slot % kChunkPages]; }
  // Makes the table `entries` long (a power of two) and indexes every
  // page kept in it.
  void rehash(size_t entries);
  size_t home(uint32_t address) const { return (address * 0x9E3779B1u) >> shift_; }
  // The slot holding `address`, or kAbsent.
  uint32_t lookup(uint32_t address) const;
  // Removes `address` from the table, moving later entries of its run
  // back so that no lookup stops short (no markers left behind).
  void unindex(uint32_t address);
  void index(uint32_t address, uint32_t slot);
  // The slot a new page takes: a free one while there is room, else that
  // of the first page not read since the hand passed it (which is
  // dropped). A slot whose page was dropped is taken as it is.
  uint32_t freeSlot();
  // The place of `address` in the run, or kAbsent.
  uint32_t inRun(uint32_t address) const;
  // Lets go of the decoded node beside the slot's page.
  void forgetDecoded(uint32_t slot);

  size_t capacity_;
  unsigned shift_ = 32;          // 32 - log2(table size)
  std::vector<Entry> table_;     // a power of two, at least twice the pages kept; empty until used
  // Chunks come mapped with their memory in place: one call instead of a
  // fault at each of their pages' first use.
  struct Unmap {
    void operator()(Page* chunk) const;
  };
  std::vector<std::unique_ptr<Page[], Unmap>> chunks_;  // the pages by slot
  std::vector<uint32_t> owner_;  // by slot, grown up to the capacity: its page's address, 0 once dropped
  std::vector<uint8_t> read_;    // by slot: read since the hand passed it
  std::vector<Decoded> decoded_;  // by slot
  // Nodes let go of, for spareNode(): a seek missing the cache decodes
  // into one of them instead of allocating.
  static constexpr size_t kSpareNodes = 8;
  std::vector<std::shared_ptr<Node>> spare_;
  std::unique_ptr<Page[]> run_;     // the run's pages, made with the first page kept
  uint32_t runAt_[kRunPages] = {};  // their addresses (0: none)
  size_t runSize_ = 0;
  size_t decodedBudget_;
  size_t decodedBytes_ = 0;
  size_t size_ = 0;
  size_t hand_ = 0;
};

}  // namespace xb::nsx
