// A growing byte buffer for the hundreds of megabytes a print holds for a
// moment: laid in huge pages where the system offers them, since touching
// that much fresh memory page by small page costs more than filling it.
#pragma once

#include <cstddef>

namespace reports {

class HugePageBuffer {
 public:
  HugePageBuffer() = default;
  ~HugePageBuffer();
  HugePageBuffer(const HugePageBuffer&) = delete;
  HugePageBuffer& operator=(const HugePageBuffer&) = delete;

  // Room for `bytes` in all, keeping what is held. Throws std::bad_alloc
  // when the system has no memory for it.
  void reserve(size_t bytes);
  // `n` more bytes at the end, for the caller to fill; valid until the next
  // call that grows the buffer.
  char* extend(size_t n);
  // Gives back the bytes past `size`. REQUIRES: size <= size().
  void truncate(size_t size) { size_ = size; }
  void clear() { size_ = 0; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace reports
