// The pages of one NSX file kept in memory, up to a fixed number, as they
// are on disk. When full, a new page takes the place of one not read since
// the clock hand last passed it (second chance): the upper levels of the
// trees, read by every seek, stay; a page read once goes first, and a page
// just kept stays long enough for the walk or count that read it to use it
// again. Knows nothing of the file's changes: its owner clears it or drops
// a page when the file moved on.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/table/index/nsx/NsxLayout.h"

namespace xb::nsx {

class PageCache {
 public:
  explicit PageCache(size_t capacity) : capacity_(capacity) {}

  // The page's bytes, or nullptr when it is not kept; a page found counts
  // as read.
  const char* find(uint32_t address);
  bool contains(uint32_t address) const { return pages_.count(address) != 0; }
  // Keeps (or replaces) the kPageSize bytes at `page` as page `address`.
  void keep(uint32_t address, const char* page);
  void drop(uint32_t address) { pages_.erase(address); }
  void clear();
  size_t size() const { return pages_.size(); }
  size_t capacity() const { return capacity_; }

 private:
  struct Kept {
    Page bytes;
    bool read = false;  // since the hand last passed
  };
  // The slot of clock_ a new page takes: a free one while there is room,
  // else that of the first page not read since the hand passed it (which
  // is dropped). A slot whose page was dropped is taken as it is.
  size_t freeSlot();

  size_t capacity_;
  std::unordered_map<uint32_t, Kept> pages_;
  std::vector<uint32_t> clock_;  // addresses in slot order
  size_t hand_ = 0;
};

}  // namespace xb::nsx
