// The fixed facts of the NSX index layout shared by every part of this
// folder: page size, signatures, page kinds, key types and limits. An NSX
// file is a header page (tag directory, update counter, free list), one
// header page per tag, and each tag's B-tree of branch and leaf pages, all
// 1024 bytes, little-endian. Addresses name pages: byte offsets in the
// normal variant ('i'), page numbers in the large one ('I').
#pragma once

#include <array>
#include <cstdint>

#include "platform/table/Status.h"

namespace xb::nsx {

constexpr size_t kPageSize = 1024;
using Page = std::array<char, kPageSize>;

constexpr uint8_t kSignature = 0x69;       // 'i': addresses are byte offsets
constexpr uint8_t kLargeSignature = 0x49;  // 'I': addresses are page numbers
constexpr uint8_t kFreeMark = 0x66;        // 'f': a page in the free chain
constexpr uint8_t kRootBit = 0x01;
constexpr uint8_t kLeafBit = 0x02;
constexpr uint32_t kNoPage = 0xFFFFFFFF;

constexpr int kMaxTags = 50;
constexpr int kMaxTagName = 11;
constexpr int kMaxKeyLength = 250;
constexpr size_t kExpressionField = 256;
constexpr size_t kBranchHeader = 8;
constexpr size_t kLeafHeader = 6;
// Deeper than any real tree (a 250-byte key still fans out three ways per
// level): a path this long runs in a loop through damaged pages.
constexpr int kMaxDepth = 40;

enum class KeyType : uint16_t {
  Character = 0x0400,
  Numeric = 0x0008,
  Date = 0x0020,
  Timestamp = 0x0040,  // day number plus fraction of the day
  Logical = 0x0080,
};

// The byte a leaf entry's dropped tail stands for: blanks for text, zeros
// for every other key type.
inline char padByte(KeyType t) { return t == KeyType::Character ? ' ' : '\0'; }

// How many entries fit in one branch page for keys of `keyLength` bytes.
inline int branchCapacity(int keyLength) {
  return int((kPageSize - kBranchHeader) / size_t(keyLength + 8));
}

// The bytes of a tree page's key part: its length and its pad byte.
struct KeyFormat {
  int length = 1;
  char pad = ' ';
};

// Every decoder's answer to bytes that break the layout.
inline Status corruptNsx() {
  return Status::error(StatusCode::Corrupt, QStringLiteral("인덱스 파일이 손상되었습니다."));
}

}  // namespace xb::nsx
