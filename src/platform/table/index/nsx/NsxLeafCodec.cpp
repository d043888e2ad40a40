// Prefix sharing and the 0xFF run-length scheme of leaf entries.
#include "platform/table/index/nsx/NsxLeafCodec.h"

#include <cstring>

#include "platform/table/Coding.h"

namespace xb::nsx {

namespace {

constexpr uint8_t kRun = 0xFF;
constexpr size_t kShortestRun = 4;

// Writes the run-length form of the n bytes at `in` to `out`: runs of four
// or more equal bytes (any run of 0xFF, even one) as 0xFF, length, byte;
// everything else as it is. Returns its size, or `limit` as soon as it
// would reach `limit` bytes (then at most limit - 1 bytes were written).
size_t compressInto(const char* in, size_t n, char* out, size_t limit) {
  size_t used = 0;
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && in[i + run] == in[i]) ++run;
    const uint8_t b = uint8_t(in[i]);
    const bool coded = b == kRun || run >= kShortestRun;
    const size_t piece = coded ? (b == kRun && run == 1 ? 2 : 3) : run;
    if (used + piece >= limit) return limit;
    if (coded) {
      out[used] = char(kRun);
      out[used + 1] = char(run);
      if (piece == 3) out[used + 2] = char(b);
    } else {
      std::memset(out + used, b, run);
    }
    used += piece;
    i += run;
  }
  return used;
}

// Keys are a few bytes to a few dozen: a copy or fill done here in 8, 4,
// 2 and 1-byte moves costs less than a call to the library's. The moves of
// a piece may overlap within it; `out` and `in` must not overlap.
inline void copyShort(char* out, const char* in, size_t n) {
  for (; n >= 8; n -= 8, out += 8, in += 8) std::memcpy(out, in, 8);
  if (n >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + n - 4, in + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(out, in, 2);
    std::memcpy(out + n - 2, in + n - 2, 2);
  } else if (n == 1) {
    *out = *in;
  }
}

inline void fillShort(char* out, char byte, size_t n) {
  char eight[8];
  std::memset(eight, byte, sizeof eight);
  for (; n >= 8; n -= 8, out += 8) std::memcpy(out, eight, 8);
  copyShort(out, eight, n);
}

// The record number of `width` bytes at `p`, of which `avail` may be read:
// one load where four bytes may be read.
inline uint32_t recordNumber(const char* p, size_t avail, size_t width) {
  if (kNativeLittle && avail >= 4) {
    const uint32_t r = loadU32(p);
    return width >= 4 ? r : r & ((uint32_t(1) << (8 * width)) - 1);
  }
  uint32_t r = 0;
  for (size_t i = 0; i < width; ++i) r |= uint32_t(uint8_t(p[i])) << (8 * i);
  return r;
}

}  // namespace

int recordWidthFor(uint32_t recNo) {
  if (recNo < 0x10000u) return 2;
  if (recNo < 0x1000000u) return 3;
  return 4;
}

size_t encodeLeafEntry(const char* key, const char* prev, uint32_t recNo, int recWidth, KeyFormat f,
                       char* out) {
  const size_t width = size_t(recWidth);
  for (size_t i = 0; i < width; ++i) out[i] = char((recNo >> (8 * i)) & 0xFF);
  const size_t length = size_t(f.length);
  size_t shared = 0;
  if (prev != nullptr) {
    while (shared < length && key[shared] == prev[shared]) ++shared;
    if (shared == length) {
      out[width] = char(width + 1);
      return width + 1;
    }
  }
  const char* rest = key + shared;
  const size_t restSize = length - shared;
  size_t kept = restSize;
  while (kept > 0 && rest[kept - 1] == f.pad) --kept;
  char* data = out + width + 2;
  size_t size = compressInto(rest, kept, data, restSize);
  if (size == restSize) {
    // Raw: shared + size == length tells it from the compressed form.
    std::memcpy(data, rest, restSize);
  }
  out[width] = char(uint8_t(width + 2 + size));
  out[width + 1] = char(shared);
  return width + 2 + size;
}

size_t putLeafEntry(char* page, size_t at, const char* key, const char* prev, uint32_t recNo,
                    int recWidth, KeyFormat f) {
  if (at + kMaxLeafEntry <= kPageSize) return at + encodeLeafEntry(key, prev, recNo, recWidth, f, page + at);
  char spare[kMaxLeafEntry];
  const size_t size = encodeLeafEntry(key, prev, recNo, recWidth, f, spare);
  if (at + size > kPageSize) return 0;
  std::memcpy(page + at, spare, size);
  return at + size;
}

void encodeLeafEntry(std::string_view key, std::string_view prev, uint32_t recNo, int recWidth,
                     KeyFormat f, std::string* out) {
  const size_t at = out->size();
  out->resize(at + kMaxLeafEntry);
  const size_t size =
      encodeLeafEntry(key.data(), prev.empty() ? nullptr : prev.data(), recNo, recWidth, f, out->data() + at);
  out->resize(at + size);
}

size_t decodeLeafEntry(const char* p, size_t avail, int recWidth, KeyFormat f, const char* prev,
                       char* key, uint32_t* recNo) {
  const size_t width = size_t(recWidth);
  if (avail < width + 1) return 0;
  *recNo = recordNumber(p, avail, width);
  const uint8_t entryLength = uint8_t(p[width]);
  const size_t length = size_t(f.length);
  if (entryLength == width + 1) {
    if (prev == nullptr) return 0;
    if (prev != key) copyShort(key, prev, length);
    return width + 1;
  }
  const size_t data = uint8_t(entryLength - width - 2);
  const size_t total = width + 2 + data;
  if (avail < total) return 0;
  const size_t shared = uint8_t(p[width + 1]);
  if (shared + data > length || (shared > 0 && prev == nullptr)) return 0;
  if (shared > 0 && prev != key) copyShort(key, prev, shared);
  const char* d = p + width + 2;
  if (shared + data == length) {
    copyShort(key + shared, d, data);
    return total;
  }
  // Most rests hold no 0xFF: their bytes as they are, then the pad.
  if (std::memchr(d, char(kRun), data) == nullptr) {
    copyShort(key + shared, d, data);
    fillShort(key + shared + data, f.pad, length - shared - data);
    return total;
  }
  size_t at = shared;
  for (size_t i = 0; i < data;) {
    if (uint8_t(d[i]) != kRun) {
      if (at >= length) return 0;
      key[at++] = d[i++];
      continue;
    }
    if (i + 1 >= data) return 0;
    const size_t count = uint8_t(d[i + 1]);
    if (count == 1) {
      if (at >= length) return 0;
      key[at++] = char(kRun);
      i += 2;
      continue;
    }
    if (i + 2 >= data || at + count > length) return 0;
    std::memset(key + at, d[i + 2], count);
    at += count;
    i += 3;
  }
  fillShort(key + at, f.pad, length - at);
  return total;
}

size_t decodeLeafEntry(const char* p, size_t avail, int recWidth, KeyFormat f, std::string* key,
                       uint32_t* recNo) {
  const bool hasPrev = key->size() == size_t(f.length);
  key->resize(size_t(f.length), f.pad);
  return decodeLeafEntry(p, avail, recWidth, f, hasPrev ? key->data() : nullptr, key->data(), recNo);
}

}  // namespace xb::nsx
