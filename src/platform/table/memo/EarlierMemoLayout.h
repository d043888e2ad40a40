// The memo layout this engine wrote before it took up the shared .SMT
// layout (MemoFormat.h), kept only so that the open converts such a table
// once (MemoConversion.h):
//
//   bytes 0-31: "PELMSMT" 0x1A, version 1 (4 bytes), block size 16 (2
//   bytes), 2 zero bytes, the .DBF stamp (8 bytes), 8 zero bytes
//   memos on 16-byte block boundaries: "MEMO", the text length (4 bytes),
//   the text
// all little-endian; a row's memo field held the first block's number as
// right-aligned digits, blank for no text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/FileHandle.h"
#include "platform/table/Status.h"

namespace xb::earlier {

constexpr std::string_view kMemoSignature{"PELMSMT\x1A", 8};

// Whether `head` (a memo file's first bytes) starts the earlier layout.
bool isEarlierMemoHeader(std::string_view head);

// The block number a row's memo field held; 0 for none or damage.
uint32_t memoBlock(std::string_view field);

// The text at `block` of the earlier memo file `file`; Corrupt when the
// block or its length lies outside the file or its entry is damaged.
Status readMemo(const FileHandle& file, uint32_t block, std::string* text);

}  // namespace xb::earlier
