// A byte buffer mapped from the system in huge pages.
#include "reports/periods/HugePageBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace reports {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

size_t roundedUp(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

HugePageBuffer::~HugePageBuffer() {
  if (data_) ::munmap(data_, capacity_);
}

void HugePageBuffer::resize(size_t bytes) {
  if (bytes > capacity_) {
    const size_t capacity = roundedUp(std::max(bytes, capacity_ * 2));
    void* mapped = data_ ? ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                         : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    // Only a hint: without huge pages the buffer works in small ones.
    (void)::madvise(mapped, capacity, MADV_HUGEPAGE);
    data_ = static_cast<char*>(mapped);
    capacity_ = capacity;
  }
  size_ = bytes;
}

}  // namespace reports
