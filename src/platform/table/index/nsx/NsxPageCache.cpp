// Second-chance replacement of the cached pages of an NSX file.
#include "platform/table/index/nsx/NsxPageCache.h"

#include <cstring>

namespace xb::nsx {

const char* PageCache::find(uint32_t address) {
  auto hit = pages_.find(address);
  if (hit == pages_.end()) return nullptr;
  hit->second.read = true;
  return hit->second.bytes.data();
}

void PageCache::keep(uint32_t address, const char* page) {
  auto hit = pages_.find(address);
  if (hit == pages_.end()) {
    if (capacity_ == 0) return;
    const size_t slot = freeSlot();
    clock_[slot] = address;
    hit = pages_.try_emplace(address).first;
  }
  std::memcpy(hit->second.bytes.data(), page, kPageSize);
}

void PageCache::clear() {
  pages_.clear();
  clock_.clear();
  hand_ = 0;
}

size_t PageCache::freeSlot() {
  if (clock_.size() < capacity_) {
    clock_.push_back(0);
    return clock_.size() - 1;
  }
  // Every page passed over loses its mark, so one round finds a slot.
  for (;;) {
    const size_t slot = hand_;
    hand_ = (hand_ + 1) % clock_.size();
    auto kept = pages_.find(clock_[slot]);
    if (kept == pages_.end()) return slot;
    if (kept->second.read) {
      kept->second.read = false;
      continue;
    }
    pages_.erase(kept);
    return slot;
  }
}

}  // namespace xb::nsx
