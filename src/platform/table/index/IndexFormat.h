// The .NSX file: every index tag of one table, as a snapshot of sorted
// entries followed by a journal of the rows changed since.
//
//   header (64 bytes)
//     0   8  signature "PELMNSX" 0x1A
//     8   4  format version (1)
//     12  4  tag count t
//     16  8  stamp of the .DBF the snapshot was built from (DbfFormat.h)
//     24  4  rows n covered by the snapshot
//     28  4  zero
//     32  8  snapshot length s in bytes (from offset 64 to the end mark)
//     40  8  generation: a random number of this file
//     48  4  check: FNV-1a of bytes 0..47
//     52  12 zero
//   snapshot (s bytes, from offset 64)
//     catalogue, per tag in creation order:
//       1  flags: 1 descending, 2 unique
//       2+ name, key expression, FOR condition: each u16 length + bytes
//       4  key width w
//     n bytes: delete flag of each row (1 deleted)
//     per tag:
//       n bytes: 1 when the row satisfies the FOR condition (a member)
//       n*w bytes: each row's key (bytes inverted on a descending tag)
//       4  member count m, then m u32 record numbers sorted by (key, row)
//     8  end mark "PELMEND" 0x1A
//   journal (from 64 + s to the end of the file), 8-byte entries:
//     4  record number r
//     4  check: r * 0x9E3779B1 xor kind xor 0x5A5A0000
//   kinds: 1 a writer is about to write row r, 2 row r was written,
//   3 this file was replaced by a newer one (r = 0): reopen the file.
// Integers are little-endian. Rows appended after the snapshot are found
// from the .DBF row count, changed rows from the journal; the .DBF stays the
// truth and every journal entry is replayed by re-reading its row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Schema.h"
#include "platform/table/Status.h"

namespace xb {

constexpr std::string_view kIndexSignature{"PELMNSX\x1A", 8};
constexpr std::string_view kIndexEndMark{"PELMEND\x1A", 8};
constexpr uint32_t kIndexVersion = 1;
constexpr size_t kIndexHeaderSize = 64;
constexpr size_t kJournalEntrySize = 8;

enum class JournalKind : uint32_t { Begin = 1, Done = 2, Replaced = 3 };

struct IndexHeader {
  uint32_t tagCount = 0;
  uint64_t stamp = 0;
  uint32_t rows = 0;
  uint64_t snapshotLength = 0;
  uint64_t generation = 0;
};

struct IndexTagEntry {
  TagDef def;
  uint32_t width = 0;
};

std::string encodeIndexHeader(const IndexHeader& h);
Status decodeIndexHeader(std::string_view bytes, IndexHeader* out);

std::string encodeCatalogue(const std::vector<IndexTagEntry>& tags);
// Reads the catalogue at the front of a snapshot; *consumed tells its size.
Status decodeCatalogue(std::string_view bytes, uint32_t tagCount,
                       std::vector<IndexTagEntry>* out, size_t* consumed);

std::string encodeJournalEntry(uint32_t recNo, JournalKind kind);
// False when the entry's check does not match.
bool decodeJournalEntry(std::string_view bytes, uint32_t* recNo, JournalKind* kind);

Status corruptIndex();

}  // namespace xb
