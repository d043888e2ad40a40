// The intent file of a unit of work (<data folder>/UNDO/<name>.UOW): the
// before-images of every row the unit writes, flushed before the row is
// written, so a unit cut off by a crash can be rolled back by whoever comes
// next.
//
// Layout (little-endian):
//   0  8  magic "PLMUOW01"
//   then records, back to back, each:
//     0  4  payload length n (at most kMaxPayload)
//     4  4  check: FNV-1a of the n payload bytes
//     8  n  payload:
//           1  kind (1 update, 2 append, 3 remove, 4 undone, 5 unit)
//           4  row number; for an undone mark, which change record it
//              marks (1 for the file's first change record); for a unit
//              mark, the unit's number among those the file served
//           2  name length k, then k bytes: the table file, relative to the
//              data folder ('/' between folders, no "..", not absolute);
//              none for a unit mark
//           4  before length b, then b bytes (the row as stored; empty for
//              an append, an undone mark and a unit mark)
//           4  after length a, then a bytes (the row the unit writes; empty
//              for an undone mark and a unit mark)
//
// A file serves one unit after another: it is cut back to its magic when
// its unit ends, and the next unit's first change record comes after a
// unit mark, in the same write. The index changes of the unit name that
// mark (platform/table/ChangeOwner.h), which stays in place exactly until
// the unit ends.
//
// A change record is written before its row, and an undone mark after a
// recovery put that change back (recoveries may take a dead unit's rows
// back a few at a time, each under the locks of the rows it holds), each
// on the disk before the next is written. So only the last record can be
// torn (a process killed while writing it, or the power gone before it
// reached the disk, which may leave any of its sectors out: zeros where
// its start or the file's magic should be), and its row was not yet
// written, or its undo is done again, finding the row as it left it: a
// torn last record is ignored. Anything else that does not decode is a
// foreign or damaged file and is never applied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace data::intent {

constexpr std::string_view kMagic = "PLMUOW01";
constexpr uint32_t kMaxPayload = 1u << 20;

enum class Kind : uint8_t { Update = 1, Append = 2, Remove = 3, Undone = 4, Unit = 5 };

// One row change as the unit made it, or the mark that one was put back.
struct Record {
  Kind kind = Kind::Update;
  uint32_t recNo = 0;
  std::string table;  // relative to the data folder
  std::string before;
  std::string after;
  bool operator==(const Record&) const = default;
};

// Whether a table name may stand in a record: relative to the data folder,
// parted by '/' only, with no "." or ".." part; nothing else is opened.
bool safeName(std::string_view name);

// The file's opening bytes.
std::string encodeHeader();
// One record, ready to be appended.
std::string encodeRecord(const Record& record);
// The mark that change record `index` (1-based) of the file was undone.
Record undoneMark(uint32_t index, const Record& undone);
// The mark that opens the records of the file's unit number `serial`.
Record unitMark(uint32_t serial);

enum class Decoded {
  Ok,       // every record decoded (torn tail aside)
  Foreign,  // wrong magic, a bad record before the last, or an unsafe name
};

// Decodes a whole file. On Ok, `records` holds the records in the order
// written and `tornTail` tells whether a cut-off last record was dropped.
// A file shorter than the magic is Ok with no records when it is a prefix of
// the magic (a crash right after the file was made), else Foreign; so is a
// file whose magic is zeros.
Decoded decode(std::string_view file, std::vector<Record>* records, bool* tornTail);

// A change record of a file not yet undone, and which it is.
struct Pending {
  uint32_t index = 0;  // 1 for the file's first change record
  Record record;
};
// The change records of `records` (as decoded, unit marks passed over)
// that no undone mark names,
// in the order written. False when a mark names no change record before it.
bool pendingChanges(const std::vector<Record>& records, std::vector<Pending>* pending);

}  // namespace data::intent
