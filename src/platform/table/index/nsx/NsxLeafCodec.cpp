// Prefix sharing and the 0xFF run-length scheme of leaf entries.
#include "platform/table/index/nsx/NsxLeafCodec.h"

namespace xb::nsx {

namespace {

constexpr uint8_t kRun = 0xFF;
constexpr size_t kShortestRun = 4;

// Appends the run-length form of `bytes` to *out: runs of four or more
// equal bytes (any run of 0xFF, even one) as 0xFF, length, byte; everything
// else as it is.
void compressInto(std::string_view bytes, std::string* out) {
  for (size_t i = 0; i < bytes.size();) {
    size_t run = 1;
    while (i + run < bytes.size() && bytes[i + run] == bytes[i]) ++run;
    const uint8_t b = uint8_t(bytes[i]);
    if (b == kRun) {
      out->push_back(char(kRun));
      out->push_back(char(run));
      if (run != 1) out->push_back(char(kRun));
    } else if (run >= kShortestRun) {
      out->push_back(char(kRun));
      out->push_back(char(run));
      out->push_back(char(b));
    } else {
      out->append(run, char(b));
    }
    i += run;
  }
}

void putRecNo(std::string* out, uint32_t recNo, int width) {
  for (int i = 0; i < width; ++i) out->push_back(char((recNo >> (8 * i)) & 0xFF));
}

}  // namespace

int recordWidthFor(uint32_t recNo) {
  if (recNo < 0x10000u) return 2;
  if (recNo < 0x1000000u) return 3;
  return 4;
}

void encodeLeafEntry(std::string_view key, std::string_view prev, uint32_t recNo, int recWidth,
                     KeyFormat f, std::string* out) {
  putRecNo(out, recNo, recWidth);
  const size_t length = size_t(f.length);
  size_t shared = 0;
  if (!prev.empty()) {
    while (shared < length && key[shared] == prev[shared]) ++shared;
    if (shared == length) {
      out->push_back(char(recWidth + 1));
      return;
    }
  }
  std::string_view rest = key.substr(shared);
  std::string_view kept = rest;
  while (!kept.empty() && kept.back() == f.pad) kept.remove_suffix(1);
  const size_t head = out->size();
  out->append(2, '\0');
  compressInto(kept, out);
  size_t data = out->size() - head - 2;
  if (data >= rest.size()) {
    // Raw: shared + size == length tells it from the compressed form.
    out->resize(head + 2);
    out->append(rest);
    data = rest.size();
  }
  (*out)[head] = char(uint8_t(recWidth + 2 + data));
  (*out)[head + 1] = char(shared);
}

size_t decodeLeafEntry(const char* p, size_t avail, int recWidth, KeyFormat f, std::string* key,
                       uint32_t* recNo) {
  const size_t width = size_t(recWidth);
  if (avail < width + 1) return 0;
  uint32_t r = 0;
  for (size_t i = 0; i < width; ++i) r |= uint32_t(uint8_t(p[i])) << (8 * i);
  *recNo = r;
  const uint8_t entryLength = uint8_t(p[width]);
  const size_t length = size_t(f.length);
  if (entryLength == width + 1) return key->size() == length ? width + 1 : 0;
  const size_t data = uint8_t(entryLength - width - 2);
  const size_t total = width + 2 + data;
  if (avail < total) return 0;
  const size_t shared = uint8_t(p[width + 1]);
  if (shared + data > length || (shared > 0 && key->size() != length)) return 0;
  key->resize(length, f.pad);
  const char* d = p + width + 2;
  if (shared + data == length) {
    key->replace(shared, data, d, data);
    return total;
  }
  size_t at = shared;
  for (size_t i = 0; i < data;) {
    if (uint8_t(d[i]) != kRun) {
      if (at >= length) return 0;
      (*key)[at++] = d[i++];
      continue;
    }
    if (i + 1 >= data) return 0;
    const size_t count = uint8_t(d[i + 1]);
    if (count == 1) {
      if (at >= length) return 0;
      (*key)[at++] = char(kRun);
      i += 2;
      continue;
    }
    if (i + 2 >= data || at + count > length) return 0;
    key->replace(at, count, count, d[i + 2]);
    at += count;
    i += 3;
  }
  key->replace(at, length - at, length - at, f.pad);
  return total;
}

}  // namespace xb::nsx
