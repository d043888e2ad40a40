// Second-chance replacement of the cached pages of an NSX file.
#include "platform/table/index/nsx/NsxPageCache.h"

#include <algorithm>
#include <cstring>

namespace xb::nsx {

PageCache::PageCache(size_t capacity) : capacity_(capacity) {}

void PageCache::rehash(size_t entries) {
  shift_ = 32;
  for (size_t n = entries; n > 1; n /= 2) --shift_;
  table_.assign(entries, Entry{});
  for (uint32_t slot = 0; slot < owner_.size(); ++slot) {
    if (owner_[slot] != 0) index(owner_[slot], slot);
  }
}

uint32_t PageCache::lookup(uint32_t address) const {
  if (table_.empty()) return kAbsent;
  const size_t mask = table_.size() - 1;
  for (size_t i = home(address);; i = (i + 1) & mask) {
    const Entry& e = table_[i];
    if (e.address == address) return e.slot;
    if (e.address == 0) return kAbsent;
  }
}

const char* PageCache::find(uint32_t address) {
  const uint32_t slot = lookup(address);
  if (slot == kAbsent) return nullptr;
  read_[slot] = 1;
  return pageAt(slot).data();
}

void PageCache::index(uint32_t address, uint32_t slot) {
  const size_t mask = table_.size() - 1;
  size_t i = home(address);
  while (table_[i].address != 0) i = (i + 1) & mask;
  table_[i] = Entry{address, slot};
}

void PageCache::unindex(uint32_t address) {
  const size_t mask = table_.size() - 1;
  size_t hole = home(address);
  while (table_[hole].address != address) {
    if (table_[hole].address == 0) return;
    hole = (hole + 1) & mask;
  }
  // An entry after the hole moves into it unless its home lies in the
  // stretch between the hole and itself (it would then be found no more).
  for (size_t i = (hole + 1) & mask; table_[i].address != 0; i = (i + 1) & mask) {
    const size_t h = home(table_[i].address);
    const bool staysPut = hole <= i ? (hole < h && h <= i) : (hole < h || h <= i);
    if (staysPut) continue;
    table_[hole] = table_[i];
    hole = i;
  }
  table_[hole] = Entry{};
}

void PageCache::keep(uint32_t address, const char* page) {
  uint32_t slot = lookup(address);
  if (slot == kAbsent) {
    if (capacity_ == 0) return;
    if (table_.empty()) rehash(kFirstEntries);
    slot = freeSlot();
    // At most half full: the table grows with the pages kept, so that a
    // file opened and little read costs little.
    if (2 * (size_ + 1) > table_.size()) rehash(2 * table_.size());
    owner_[slot] = address;
    read_[slot] = 0;
    index(address, slot);
    ++size_;
  }
  std::memcpy(pageAt(slot).data(), page, kPageSize);
}

void PageCache::drop(uint32_t address) {
  const uint32_t slot = lookup(address);
  if (slot == kAbsent) return;
  unindex(address);
  owner_[slot] = 0;
  --size_;
}

void PageCache::clear() {
  std::fill(table_.begin(), table_.end(), Entry{});
  std::fill(owner_.begin(), owner_.end(), 0);
  size_ = 0;
  hand_ = 0;
}

uint32_t PageCache::freeSlot() {
  if (owner_.size() < capacity_) {
    if (owner_.size() % kChunkPages == 0) chunks_.emplace_back(new Page[kChunkPages]);
    owner_.push_back(0);
    read_.push_back(0);
    return uint32_t(owner_.size() - 1);
  }
  // Every page passed over loses its mark, so one round finds a slot.
  for (;;) {
    const uint32_t slot = uint32_t(hand_);
    hand_ = (hand_ + 1) % owner_.size();
    if (owner_[slot] == 0) return slot;
    if (read_[slot]) {
      read_[slot] = 0;
      continue;
    }
    unindex(owner_[slot]);
    owner_[slot] = 0;
    --size_;
    return slot;
  }
}

}  // namespace xb::nsx
