// Little-endian fixed-width integers in byte buffers, for the on-disk formats
// of the table engine. Decoders take a bounds-checked reader.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace xb {

inline void putU16(std::string* out, uint16_t v) {
  out->push_back(char(v & 0xFF));
  out->push_back(char(v >> 8));
}
inline void putU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(char((v >> (8 * i)) & 0xFF));
}
inline void putU64(std::string* out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out->push_back(char((v >> (8 * i)) & 0xFF));
}
// On a little-endian machine a value's bytes are its memory: one move,
// which the byte-by-byte form does not always compile to.
constexpr bool kNativeLittle = std::endian::native == std::endian::little;

inline void storeU16(char* p, uint16_t v) {
  if constexpr (kNativeLittle) {
    std::memcpy(p, &v, 2);
  } else {
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
  }
}
inline void storeU32(char* p, uint32_t v) {
  if constexpr (kNativeLittle) {
    std::memcpy(p, &v, 4);
  } else {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
  }
}
inline uint16_t loadU16(const char* p) {
  if constexpr (kNativeLittle) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  return uint16_t(uint8_t(p[0]) | (uint16_t(uint8_t(p[1])) << 8));
}
inline uint32_t loadU32(const char* p) {
  if constexpr (kNativeLittle) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(p[i]);
  return v;
}
inline uint64_t loadU64(const char* p) {
  if constexpr (kNativeLittle) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | uint8_t(p[i]);
  return v;
}

// Reads values front to back; any read past the end sets failed() and
// yields zeros, so a decoder checks once at the end.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  bool failed() const { return failed_; }
  size_t offset() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }

  uint8_t u8() { return take(1) ? uint8_t(bytes_[pos_ - 1]) : 0; }
  uint16_t u16() { return take(2) ? loadU16(bytes_.data() + pos_ - 2) : 0; }
  uint32_t u32() { return take(4) ? loadU32(bytes_.data() + pos_ - 4) : 0; }
  uint64_t u64() { return take(8) ? loadU64(bytes_.data() + pos_ - 8) : 0; }
  std::string_view bytes(size_t n) {
    return take(n) ? bytes_.substr(pos_ - n, n) : std::string_view();
  }

 private:
  bool take(size_t n) {
    if (failed_ || n > remaining()) {
      failed_ = true;
      return false;
    }
    pos_ += n;
    return true;
  }
  std::string_view bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace xb
