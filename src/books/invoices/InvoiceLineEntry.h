// The item lines of one invoice customer: the filter that shows exactly his
// lines, the document number proposed for a new line, and saving and
// deleting a line under the item-line table's lock.
//
// A customer's lines are the rows whose LST01 holds his whole management
// number; a document is his lines sharing one LST02. Document numbers are
// free upper-case text; a new one is NextCode of the customer's highest in
// text order, so after "9" and "10" the proposal stays "10" and the line
// joins document 10 (adding a line to a document is ordinary work).
#pragma once

#include <cstdint>
#include <string>

#include "books/invoices/InvoiceAmounts.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace books {

// One item line as the entry panel holds it. Texts are CP949 as typed.
struct ItemLineEntry {
  std::string number;  // LST02
  std::string year;    // LST10
  std::string month;   // LST11
  std::string day;     // LST12
  std::string item;    // LST13
  std::string spec;    // LST14
  LineAmounts amounts;
};

// The current row of `lines`, texts without trailing blanks.
// REQUIRES: a current row.
ItemLineEntry readItemLine(const xb::Table& lines);

// The xBase filter keeping the lines whose LST01 is exactly `customerNo`
// (ASDOC01 as stored), whatever blanks or quotes it holds.
std::string customerFilter(const std::string& customerNo);

// True when the customer has a line (not deleted) under document `number`
// (compared trimmed, as a whole). The cursor's order and row are kept.
bool documentNumberUsed(xb::Table& lines, const std::string& customerNo, const std::string& number);

// The number proposed for a new line and whether the customer already had
// lines under it then, so that a save can tell a number another PC took
// meanwhile from one the proposal joined on purpose.
struct DocumentProposal {
  std::string number;
  // The customer had used the number when it was proposed: it sorts before
  // his highest ("10" after "9"), and a new line joins that document.
  bool alreadyUsed = false;
};
// NextCode of the customer's highest document number in text order ("1"
// for his first line). The cursor's order and row are kept.
DocumentProposal proposeDocumentNumber(xb::Table& lines, const std::string& customerNo);

// What a save did.
struct SavedLine {
  uint32_t recNo = 0;
  std::string number;  // the document number stored
  bool moved = false;  // the proposal was taken meanwhile and moved on
};

// Saves `typed` for customer `customerNo`, as a new line (recNo 0) or into
// row recNo, under the table lock. The amounts are checked against their
// fields before anything is written. A new line whose number is still the
// proposal, which the customer did not use when it was proposed and does
// now (another PC saved it meanwhile), is moved on to the next number he
// has not used; a typed number is kept. A change writes only the fields
// whose typed value differs from `before` (what the panel showed), so
// another PC's change to a field left alone stays. Fails with the field
// check's message, NotFound when the row was deleted meanwhile, or the
// engine's error; then nothing is written. On success the cursor stands
// on the row. REQUIRES: no edit pending on `lines`.
xb::Status saveItemLine(xb::Table& lines, const std::string& customerNo, const ItemLineEntry& typed,
                        const ItemLineEntry& before, uint32_t recNo,
                        const DocumentProposal& proposal, SavedLine* saved);

// Deletes row recNo; NotFound when another PC deleted it meanwhile.
xb::Status deleteItemLine(xb::Table& lines, uint32_t recNo);

}  // namespace books
