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

// The smallest record-number width that holds `recNo` (2, 3 or 4: another
// engine reads 1 but never writes it).
int recordWidthFor(uint32_t recNo);

// Appends the entry of (key, recNo) to *out, encoded against `prev` (the
// key before it; empty when there is none, so the entry decodes whatever
// precedes it). REQUIRES: key.size() == f.length, recNo fits recWidth.
void encodeLeafEntry(std::string_view key, std::string_view prev, uint32_t recNo, int recWidth,
                     KeyFormat f, std::string* out);

// Decodes the entry at `p` (at most `avail` bytes) against *key, which holds
// the previous key on entry (empty when there is none) and the entry's key
// on return. Returns the entry's size, or 0 when the bytes break the layout
// (they run past `avail`, past the key length, or lean on a missing key).
size_t decodeLeafEntry(const char* p, size_t avail, int recWidth, KeyFormat f, std::string* key,
                       uint32_t* recNo);

}  // namespace xb::nsx
