// The invoice customers' register without its window: the new-entry
// proposal, the management number's padding and duplicate check, and the
// save, renumbering and deletion of a customer with its item lines.
//
// Management numbers (ASDOC01, and LST01 of the item lines) are 10 bytes,
// right-aligned, blank-padded on the left. Every write is one unit of work
// (data/UnitOfWork.h) over ASDOC and ASDOCLST: the check of a number and the
// append or renumbering that takes it happen under ASDOC's table lock, so
// two PCs never store the same number; a change writes only the fields the
// operator changed, on the row as re-read under its lock. A failure leaves
// both tables as they were and answers a Korean message.
//
// Item lines of a blank management number are shared by every customer
// without a number: renumbering or deleting one of them leaves those lines
// alone. Walking the item lines clears the ASDOCLST cursor's filter and
// scope (the item-lines window clears its filter whenever it closes).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace books {

// A customer as the card group holds it (CP949, as typed).
struct InvoiceCustomer {
  std::string number;    // ASDOC01
  std::string company;   // ASDOC03
  std::string owner;     // ASDOC04
  std::string address1;  // ASDOC05
  std::string address2;  // ASDOC06
  std::string type1;     // ASDOC07
  std::string type2;     // ASDOC08
  std::string kind1;     // ASDOC09
  std::string kind2;     // ASDOC10
  std::string regNo;     // ASDOC12
  std::string memo;      // ASDOC88
  bool operator==(const InvoiceCustomer&) const = default;
};

// A text field of the card: its ASDOC field and member.
struct InvoiceCustomerField {
  const char* field;
  std::string InvoiceCustomer::*member;
};
// Every text field, ASDOC01 first (the memo is apart).
const std::vector<InvoiceCustomerField>& invoiceCustomerFields();

// The current row of `customers`: ASDOC01 as stored (with its leading
// blanks), every other field with its trailing blanks cut; an empty
// customer without a live current row.
InvoiceCustomer readInvoiceCustomer(const xb::Table& customers);

// Leaving the number field: trimmed, ASCII letters upper-cased, padded on
// the left to 10 bytes (blank stays blank).
std::string padCustomerNumber(std::string_view typed);

// The refusal of a number some other customer holds, and the question
// before a deletion.
QString duplicateNumberMessage();
QString deleteCustomerQuestion();

enum class CustomerSaveOutcome {
  Saved,        // written under `number`
  NumberTaken,  // refused: another customer holds the number (nothing written)
  Failed        // `status` says why (nothing written)
};

struct CustomerSaveResult {
  CustomerSaveOutcome outcome = CustomerSaveOutcome::Failed;
  xb::Status status;
  std::string number;  // as stored (padded)
  uint32_t recNo = 0;  // the row written; the customer cursor stands on it
};

class InvoiceCustomerEntry {
 public:
  // `customers` (ASDOC) and `lines` (ASDOCLST), open in `dataFolder`, outlive
  // the entry.
  InvoiceCustomerEntry(xb::Table& customers, xb::Table& lines, std::filesystem::path dataFolder);

  // A new entry: the number NextCodeByTag of tag ASDOC01 ("1" on an empty
  // table), unpadded; every other field empty.
  InvoiceCustomer ClearCustomerFields();

  // Whether `number` (padded or not) may be stored: blank, or held by no
  // live customer but row `except` (0: none), in its padded or in a
  // left-aligned form. Leaves the cursor's order and row as they were.
  bool CheckCustomerNumber(std::string_view number, uint32_t except = 0);

  // Saves `edited` with its number padded. recNo 0 appends a new customer;
  // a number another customer holds is refused (NumberTaken), also the
  // proposal when another PC saved it first. recNo != 0 changes that row, which the window showed as
  // `shown`: only the fields that differ from `shown` are written; a new
  // number is checked (the row itself left out) and takes the row's item
  // lines along. A row deleted or renumbered meanwhile fails.
  CustomerSaveResult SaveCustomer(const InvoiceCustomer& edited, uint32_t recNo = 0,
                                  const InvoiceCustomer& shown = {});

  // Deletes customer `recNo`, which the window shows with `shownNumber`, and
  // every item line whose LST01 is that whole number. A row deleted or
  // renumbered meanwhile fails with nothing deleted. The customer cursor is
  // then on the deleted row.
  xb::Status DeleteCustomer(uint32_t recNo, std::string_view shownNumber);

 private:
  CustomerSaveResult addCustomer(const InvoiceCustomer& edited);
  CustomerSaveResult changeCustomer(const InvoiceCustomer& edited, uint32_t recNo,
                                    const InvoiceCustomer& shown);

  xb::Table& customers_;
  xb::Table& lines_;
  std::filesystem::path folder_;
};

}  // namespace books
