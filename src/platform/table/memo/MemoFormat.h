// The .SMT memo file, in the layout the SMT memo files of other xBase
// engines share, so that a data folder moves between them:
//
//   bytes 0-511: the file header
//     0   4  next free block (little-endian)
//     4   4  block size (16)
//     8   8  signature "SIxMemo" and a zero byte
//     16  8  stamp of the .DBF whose rows point here (DbfFormat.h); zero in
//            a file another engine made (the bytes are reserved there)
//     24  488 zero
//   from block 32 (byte 512): memo values as raw bytes, each starting on a
//   block boundary and padded with zeros up to the next one.
// A row's memo field (10 bytes) tells where its value lies:
//     0  2  type: 1 text; 2-6 values of other kinds (numbers, dates,
//           logicals, arrays) that other engines store
//     2  4  length in bytes
//     6  4  first block (counted from the start of the file)
// all little-endian; ten zero bytes (or blanks) when there is no value.
// Memos are only ever appended: a changed text gets new blocks and the old
// ones stay unused until the table is packed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {

constexpr size_t kMemoBlockSize = 16;
constexpr size_t kMemoHeaderSize = 512;
constexpr uint32_t kMemoFirstBlock = kMemoHeaderSize / kMemoBlockSize;
constexpr std::string_view kMemoSignature{"SIxMemo\0", 8};
constexpr size_t kMemoStampOffset = 16;
constexpr size_t kMemoFieldWidth = 10;
constexpr uint16_t kMemoText = 1;

// Where one row's memo value lies; block 0 is no value.
struct MemoRef {
  uint16_t type = 0;
  uint32_t length = 0;
  uint32_t block = 0;
  bool none() const { return block == 0; }
  bool isText() const { return type == kMemoText; }
};

std::string encodeMemoHeader(uint32_t nextFree, uint64_t stamp);
// Checks the size, signature and block size; yields the next free block
// and the stamp (0: none written).
Status decodeMemoHeader(std::string_view bytes, uint32_t* nextFree, uint64_t* stamp);

// The 10 bytes of a memo field, and back. Blanks or zeros read as none.
MemoRef decodeMemoRef(std::string_view field);
void encodeMemoRef(const MemoRef& ref, char* field);

// Blocks a value of `length` bytes takes.
inline uint32_t memoBlocks(uint64_t length) {
  return uint32_t((length + kMemoBlockSize - 1) / kMemoBlockSize);
}

}  // namespace xb
