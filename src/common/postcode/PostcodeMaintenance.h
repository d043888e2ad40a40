// The postcode directory window's decisions without a window: what a new
// row starts with, the locked writes, the search of the find dialog and the
// rebuild of the area codes and address texts. Texts are CP949.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/postcode/PostcodeDirectory.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

// The edits of a new row. With `autoFill` ("자동입력기능"): the current
// row's parts and area code, and its postcode's first three characters,
// "-" and three blanks. Without: the current postcode, a province of four
// blanks and single blanks elsewhere.
PostcodeRow newPostcodeRow(const PostcodeRow& current, bool autoFill);

// Writes `row` (as typed, with its address text) into the current row under
// its lock, or into a new row appended when `append`; the written row is
// current afterwards. Fails with the engine's error (lock busy, the row
// deleted meanwhile) and writes nothing.
xb::Status savePostcodeRow(xb::Table& directory, const PostcodeRow& row, bool append);

// Marks the current row deleted under its lock; a row deleted meanwhile is
// told, not deleted twice.
xb::Status deletePostcodeRow(xb::Table& directory);

// The delete confirmation for the current row.
QString deleteQuestion(const xb::Table& directory);

// The find dialog's search, on the text as typed: without its dashes, a text
// of digits and blanks seeks the postcode (order ZIPCODE, no filter, the
// first postcode equal or greater); any other text filters the live rows
// whose address text contains it (order ETC), an empty one showing all.
// Fails when the engine refuses the filter (nothing changed then).
xb::Status searchPostcodes(xb::Table& directory, std::string_view typed);

// How far a rebuild got.
struct RebuildReport {
  xb::Status status;       // ok when every row was done
  uint32_t done = 0;       // rows rebuilt
  std::string reachedZip;  // the postcode of the row it stopped on
};

// Rebuilds DDD (by the province table; a province it does not know keeps
// its code) and ETC of every row in natural order, each row under its own
// lock; `step` gets each row's record number before it is written. Stops
// at the first row that cannot be written. Restores the table's order.
RebuildReport rebuildPostcodes(xb::Table& directory,
                               const std::function<void(uint32_t recNo)>& step);
// The operator's text for a stopped rebuild.
QString rebuildStoppedMessage(const RebuildReport& report);
