// One leaf entry: the record number (1-4 bytes), the entry length, the
// count of leading bytes shared with the previous key, and the rest of the
// key raw or run-length compressed, its trailing pad bytes dropped.
// An entry is decoded against the full key before it in tag order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/index/nsx/NsxLayout.h"

namespace xb::nsx {

// The most bytes one entry takes: the widest record number, its length and
// prefix bytes, and the longest key raw.
constexpr size_t kMaxLeafEntry = 4 + 2 + size_t(kMaxKeyLength);

// The smallest record-number width that holds `recNo` (2, 3 or 4: another
// engine reads 1 but never writes it).
int recordWidthFor(uint32_t recNo);

// Writes the entry of (key, recNo) at `out` and returns its size. `key` and
// `prev` hold f.length bytes; `prev` is the key before it, or nullptr when
// there is none (the entry then decodes whatever precedes it).
// REQUIRES: room for kMaxLeafEntry bytes at `out`; recNo fits recWidth.
size_t encodeLeafEntry(const char* key, const char* prev, uint32_t recNo, int recWidth, KeyFormat f,
                       char* out);
// Writes the entry at offset `at` of a leaf page when it fits there;
// returns the offset after it, or 0 when it would cross the page's end
// (the bytes from `at` on are then unspecified).
size_t putLeafEntry(char* page, size_t at, const char* key, const char* prev, uint32_t recNo,
                    int recWidth, KeyFormat f);
// The same entry appended to *out; `prev` empty: none.
// REQUIRES: key.size() == f.length and prev.size() is f.length or 0.
void encodeLeafEntry(std::string_view key, std::string_view prev, uint32_t recNo, int recWidth,
                     KeyFormat f, std::string* out);

// Decodes the entry at `p` (at most `avail` bytes) into the f.length bytes
// at `key`, against the f.length bytes at `prev` (nullptr when there is no
// key before it; it may be `key` itself). Returns the entry's size, or 0
// when the bytes break the layout (they run past `avail`, past the key
// length, or lean on a missing key); *key is then unspecified.
size_t decodeLeafEntry(const char* p, size_t avail, int recWidth, KeyFormat f, const char* prev,
                       char* key, uint32_t* recNo);
// The same against *key, which holds the previous key on entry (empty when
// there is none) and the entry's key on return.
size_t decodeLeafEntry(const char* p, size_t avail, int recWidth, KeyFormat f, std::string* key,
                       uint32_t* recNo);

}  // namespace xb::nsx
