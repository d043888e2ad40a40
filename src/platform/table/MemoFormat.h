// The .SMT memo file: memo texts in 16-byte blocks.
//
//   block 0-1 (32 bytes): the file header
//     0   8  signature "PELMSMT" 0x1A
//     8   4  format version (1)
//     12  2  block size (16)
//     14  2  zero
//     16  8  stamp of the .DBF whose rows point here (DbfFormat.h)
//     24  8  zero
//   then memos, each starting on a block boundary:
//     0   4  memo signature "MEMO"
//     4   4  text length n in bytes
//     8   n  the text (CP949), then zero bytes up to the next block
// A row's memo field holds the number of the memo's first block (counted
// from the start of the file), right-aligned; blank when there is no text.
// Memos are only ever appended: a changed text gets new blocks and the old
// ones stay unused until the table is packed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {

constexpr size_t kMemoBlockSize = 16;
constexpr size_t kMemoHeaderSize = 32;
constexpr std::string_view kMemoSignature{"PELMSMT\x1A", 8};
constexpr std::string_view kMemoEntrySignature{"MEMO", 4};
constexpr uint32_t kMemoVersion = 1;
constexpr size_t kMemoEntryHeaderSize = 8;

std::string encodeMemoHeader(uint64_t stamp);
// Checks signature, version and block size; yields the stamp.
Status decodeMemoHeader(std::string_view bytes, uint64_t* stamp);

// One memo entry, padded to whole blocks.
std::string encodeMemoEntry(std::string_view text);
// The text length of an entry header; fails when the signature is wrong.
Status decodeMemoEntryHeader(std::string_view bytes, uint32_t* length);

}  // namespace xb
