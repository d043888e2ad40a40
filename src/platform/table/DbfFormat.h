// The .DBF file: the standard dBASE III layout, readable by any dBASE
// reader.
//
//   offset  size  content
//   0       1     version: 0x03, or 0xE5 when the table has memo fields
//                 (memo file in MemoFormat.h)
//   1       3     date of the last update: year-1900, month, day
//   4       4     row count (little-endian)
//   8       2     header length: 32 + 32 * fields + 1
//   10      2     row length: 1 (delete flag) + the field widths
//   12      4     zero
//   16      8     stamp: a random number written when the file is created,
//                 zapped or packed; the .NSX and .SMT name the stamp of the
//                 rows they belong to (dBASE leaves these bytes unused)
//   24      5     zero
//   29      1     code page 0x79 (Korean CP949)
//   30      2     zero
//   32      32*n  field descriptors: name (11 bytes, NUL-padded), type
//                 letter, 4 zero bytes, width, decimals, 14 zero bytes
//   ...     1     0x0D, end of the header
// Rows follow, each the delete flag (' ' live, '*' deleted) and the fields
// in order, then one 0x1A end-of-file byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Schema.h"
#include "platform/table/Status.h"

namespace xb {

constexpr size_t kDbfPrefixSize = 32;
constexpr size_t kDbfFieldSize = 32;
constexpr uint8_t kDbfVersion = 0x03;
constexpr uint8_t kDbfVersionWithMemo = 0xE5;
constexpr uint8_t kDbfCodePage = 0x79;
constexpr char kDbfHeaderEnd = 0x0D;
constexpr char kDbfFileEnd = 0x1A;
constexpr char kRowLive = ' ';
constexpr char kRowDeleted = '*';
constexpr size_t kDbfCountOffset = 4;
constexpr size_t kDbfStampOffset = 16;

struct DbfHeader {
  uint8_t version = kDbfVersion;
  int year = 0, month = 1, day = 1;  // last update
  uint32_t rowCount = 0;
  uint16_t headerLength = 0;
  uint16_t rowLength = 0;
  uint64_t stamp = 0;
  uint8_t codePage = kDbfCodePage;
  Layout fields;
  std::vector<uint32_t> offsets;  // each field's offset within a row
};

// Checks a layout for createTable: names (1..10 ASCII letters, digits or
// '_', unique in any case), types and widths. The message names the field.
Status checkLayout(const Layout& layout);

// Fills version, headerLength, rowLength and offsets from `fields`.
Status completeHeader(DbfHeader* header);

// The whole header, descriptors and terminator included.
std::string encodeDbfHeader(const DbfHeader& header);
// The row count and update date as they sit at offsets 1..7.
std::string encodeDbfCountAndDate(uint32_t rowCount, int year, int month, int day);

// Decodes the 32-byte prefix: headerLength tells how many bytes the full
// header takes.
Status decodeDbfPrefix(std::string_view bytes, DbfHeader* out);
// Decodes the full header (prefix included); every length is checked.
Status decodeDbfHeader(std::string_view bytes, DbfHeader* out);

// A fresh random stamp.
uint64_t newStamp();

}  // namespace xb
