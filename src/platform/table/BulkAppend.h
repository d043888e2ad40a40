// Many rows appended to a table being filled whole (a rebuilt table refilled
// from its old copy), without a write and a header count per row.
//
// Each row is staged in the table's own row buffer (stage(): a blank row,
// current; the table's setters fill it) and taken in by add(). On a table
// held exclusively, locally and without an index file, the rows go to the file
// in large blocks behind its last row and the header count takes them all
// in at finish(), once: until then no reader sees them, and a run stopped
// half-way leaves the table's count as it was. The table's file, and its
// memo file, end byte for byte as appendBlank() and commit() per row would
// have left them. Any other table (shared, served, with tags) takes each
// row as appendBlank() and commit() do.
//
// Build the tags after finish(). Between stage() and add() only the
// table's setters may be called on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/table/RowEdit.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace xb {

class BulkAppend {
 public:
  // REQUIRES: `table` open, with no edit pending; it outlives this object.
  explicit BulkAppend(Table& table);
  // Without finish(): the rows added are dropped from the file again (a
  // table taking rows one by one keeps those it committed).
  ~BulkAppend();
  BulkAppend(const BulkAppend&) = delete;
  BulkAppend& operator=(const BulkAppend&) = delete;

  // Makes a blank row current for the setters.
  Status stage();
  // Takes the staged row in: its memo texts are written now, its bytes with
  // the next block. Fails with the write's error; the table is then left
  // to the destructor.
  Status add();
  // Writes what is left, then the header count. Nothing added: nothing
  // written.
  Status finish();

  // Whether the rows go in blocks (exclusive, local, without an index).
  bool inBlocks() const { return inBlocks_; }

  // Bytes of rows gathered before they are written.
  static constexpr size_t kBlockBytes = size_t(4) << 20;

 private:
  Status writeBlock(bool last);
  void dropAdded();

  Table& table_;
  bool inBlocks_;
  bool finished_ = false;
  uint32_t first_ = 0;   // the first row this object adds
  uint32_t next_ = 0;    // the row stage() makes
  uint32_t blockFirst_ = 0;
  std::string block_;    // rows blockFirst_.. not yet written
  std::string tail_;     // the file's bytes after its rows before the first add
  std::optional<RowEdit> row_;  // the row staged on any other table
};

}  // namespace xb
