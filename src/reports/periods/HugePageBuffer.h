// A byte buffer for the hundreds of megabytes a print holds for a moment:
// laid in huge pages where the system offers them, since touching that much
// fresh memory page by small page costs more than filling it.
#pragma once

#include <cstddef>

namespace reports {

class HugePageBuffer {
 public:
  HugePageBuffer() = default;
  ~HugePageBuffer();
  HugePageBuffer(const HugePageBuffer&) = delete;
  HugePageBuffer& operator=(const HugePageBuffer&) = delete;

  // `bytes` long, keeping what is held up to there; bytes added are for the
  // caller to fill. Grows by doubling. Throws std::bad_alloc when the
  // system has no memory for it.
  void resize(size_t bytes);
  void clear() { size_ = 0; }
  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace reports
