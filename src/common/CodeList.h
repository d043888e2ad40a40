// The office's code lists as the picker works them, without a window: which
// column(s) of SLWITH.DBF a field shows, the search, the free slots an add
// reuses, the locked save, and the multi-select collection.
//
// SLWITH.DBF holds one column per list; a row is one entry of each list, so
// every PC's lists share the rows. A save writes only the list's own
// cell(s) of the row, under the row's lock (which re-reads the row), so
// another PC's entry in another column of the same row survives. The table
// has no index: everything walks the natural order. Texts are CP949.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Status.h"

namespace xb {
class RowEdit;
class Table;
}  // namespace xb

// The window's caption for a list ("분류" for a field without one of its own).
QString codeListCaption(std::string_view field);

// The column(s) a field shows: SLB021 shows SLB0211 and SLB0212, any other
// field its own column alone (second empty).
struct CodeListColumns {
  std::string first;
  std::string second;
  bool twoColumns() const { return !second.empty(); }
};
CodeListColumns codeListColumns(std::string_view field);

// A slot an add may take: the value, trimmed, is shorter than 3 bytes ("ab"
// and "갑" are free, "현금" and "VIP" are not). Emptying an entry to such a
// value is how the office frees a slot.
bool isFreeSlot(std::string_view value);

class CodeList {
 public:
  // `table` is SLWITH.DBF, open; it outlives this object.
  CodeList(xb::Table& table, std::string_view field);

  const CodeListColumns& columns() const { return columns_; }
  xb::Table& table() const { return table_; }

  // The table stands on a live row (not eof, not deleted).
  bool hasRow() const;
  // The current row's first and second column, trimmed; empty without a row.
  std::string value() const;
  std::string value2() const;

  // Where a search text (already trimmed) moves the list: "/n" to record n
  // when 1 <= n <= the record count and that row is live; any other text to
  // the first row whose first column contains it (case-sensitive, a match
  // starting on a character boundary), else to the last row. Answers the
  // record to move to, or 0 to stay where the list is (empty text, "/"
  // alone, a number outside the table, an empty list). Moves the table.
  uint32_t searchTarget(std::string_view text);

  // The first row after record `from` in natural order whose first column
  // is a free slot; 0 when none (`from` 0: from the first row).
  uint32_t freeSlotAfter(uint32_t from);

  // An add pressed on record `from`: the free slot after it, or a blank row
  // appended at the end when there is none. Answers the record in *recNo.
  xb::Status beginAdd(uint32_t from, uint32_t* recNo);

  // Saves the edited value(s) into record `recNo` under its lock. For an
  // add (`added`), the slot is checked again under the lock: when another PC
  // has filled it since the add was pressed, a new row is appended and the
  // values go there instead. *written is the record written. Fails with the
  // engine's error (lock busy, row deleted meanwhile) and writes nothing.
  xb::Status save(uint32_t recNo, std::string_view value, std::string_view value2, bool added,
                  uint32_t* written);

 private:
  xb::Status setValues(xb::Table& row, std::string_view value, std::string_view value2) const;
  // Sets the values into the row `edit` holds and commits; *written is the row.
  xb::Status writeInto(xb::RowEdit& edit, std::string_view value, std::string_view value2,
                       uint32_t* written);

  xb::Table& table_;
  CodeListColumns columns_;
};

// The values collected with Space in multi-select mode, kept sorted.
class CodeCollection {
 public:
  // Adds a value (trimmed, not empty) or removes it when already there.
  void toggle(std::string_view value);
  bool empty() const { return values_.empty(); }
  // The values sorted and joined with ",".
  std::string joined() const;

 private:
  std::vector<std::string> values_;
};
