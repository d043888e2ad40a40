// Second-chance replacement of the cached pages of an NSX file.
#include "platform/table/index/nsx/NsxPageCache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace xb::nsx {

PageCache::PageCache(size_t capacity, size_t decodedBudget)
    : capacity_(capacity), decodedBudget_(decodedBudget) {}

namespace {

// Roughly what a decoded node holds in memory.
size_t bytesOf(const Node& n, std::string_view prev) {
  return sizeof(Node) + n.keyBytes.capacity() + 4 * (n.recs.capacity() + n.children.capacity()) +
         prev.size();
}

}  // namespace

void PageCache::Unmap::operator()(Page* chunk) const {
  if (chunk) ::munmap(chunk, kChunkPages * sizeof(Page));
}

Page* PageCache::newChunk() {
  void* at = ::mmap(nullptr, kChunkPages * sizeof(Page), PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (at == MAP_FAILED) throw std::bad_alloc();
  return static_cast<Page*>(at);
}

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
  if (slot != kAbsent) {
    read_[slot] = 1;
    return pageAt(slot).data();
  }
  const uint32_t i = inRun(address);
  return i == kAbsent ? nullptr : run_[i].data();
}

uint32_t PageCache::inRun(uint32_t address) const {
  for (size_t i = 0; i < runSize_; ++i) {
    if (runAt_[i] == address) return uint32_t(i);
  }
  return kAbsent;
}

char* PageCache::newRun() {
  runSize_ = 0;
  if (!run_) run_ = std::make_unique<Page[]>(kRunPages);
  return run_[0].data();
}

void PageCache::runHolds(const uint32_t* addresses, size_t n) {
  runSize_ = std::min(n, kRunPages);
  std::copy(addresses, addresses + runSize_, runAt_);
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
  if (const uint32_t i = inRun(address); i != kAbsent) runAt_[i] = 0;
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
  forgetDecoded(slot);
  std::memcpy(pageAt(slot).data(), page, kPageSize);
}

void PageCache::drop(uint32_t address) {
  if (const uint32_t i = inRun(address); i != kAbsent) runAt_[i] = 0;
  const uint32_t slot = lookup(address);
  if (slot == kAbsent) return;
  unindex(address);
  owner_[slot] = 0;
  forgetDecoded(slot);
  --size_;
}

void PageCache::clear() {
  std::fill(table_.begin(), table_.end(), Entry{});
  std::fill(owner_.begin(), owner_.end(), 0);
  for (uint32_t slot = 0; decodedBytes_ > 0 && slot < decoded_.size(); ++slot) forgetDecoded(slot);
  size_ = 0;
  hand_ = 0;
  runSize_ = 0;
}

uint32_t PageCache::freeSlot() {
  if (owner_.size() < capacity_) {
    if (owner_.size() % kChunkPages == 0) chunks_.emplace_back(newChunk());
    // With the first page kept (the open reads the tags' headers), so that
    // a pass finds its run's memory in place.
    if (!run_) newRun();
    owner_.push_back(0);
    read_.push_back(0);
    decoded_.emplace_back();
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
    forgetDecoded(slot);
    --size_;
    return slot;
  }
}

void PageCache::forgetDecoded(uint32_t slot) {
  Decoded& d = decoded_[slot];
  if (!d.node) return;
  decodedBytes_ -= d.bytes;
  if (d.node.use_count() == 1 && spare_.size() < kSpareNodes) spare_.push_back(std::move(d.node));
  d.node.reset();
  d.bytes = 0;
}

std::shared_ptr<Node> PageCache::spareNode() {
  if (spare_.empty()) return std::make_shared<Node>();
  std::shared_ptr<Node> node = std::move(spare_.back());
  spare_.pop_back();
  return node;
}

std::shared_ptr<const Node> PageCache::decoded(uint32_t address, KeyFormat f, std::string_view prev) {
  const uint32_t slot = lookup(address);
  if (slot == kAbsent) return nullptr;
  const Decoded& d = decoded_[slot];
  // A leaf decodes against the key before it; a tree in order always
  // gives the same one, a damaged one may not.
  if (!d.node || d.format.length != f.length || d.format.pad != f.pad ||
      (d.node->leaf && d.prev != prev)) {
    return nullptr;
  }
  read_[slot] = 1;
  return d.node;
}

void PageCache::keepDecoded(uint32_t address, KeyFormat f, std::string_view prev,
                            std::shared_ptr<Node> node) {
  const uint32_t slot = lookup(address);
  if (slot == kAbsent) return;
  forgetDecoded(slot);
  const size_t bytes = bytesOf(*node, prev);
  if (decodedBytes_ + bytes > decodedBudget_) return;
  Decoded& d = decoded_[slot];
  d.prev.assign(node->leaf ? prev : std::string_view());
  d.format = f;
  d.bytes = bytes;
  d.node = std::move(node);
  decodedBytes_ += bytes;
}

}  // namespace xb::nsx
