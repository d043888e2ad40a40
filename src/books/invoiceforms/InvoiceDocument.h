// One invoice document as the paper forms print it: the item lines of one
// customer that share one document number, the buyer and the three values
// of the document dialog. Texts are CP949 bytes as stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "books/invoices/InvoiceSettings.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

struct InvoiceLine {
  std::string year;      // LST10 "YYYY"
  std::string month;     // LST11 "MM"
  std::string day;       // LST12 "DD"
  std::string item;      // LST13
  std::string spec;      // LST14
  int64_t price = 0;     // LST15
  int64_t quantity = 0;  // LST16
  int64_t supply = 0;    // LST17
  int64_t rate = 0;      // LST18
  int64_t vat = 0;       // LST19
};

struct InvoiceDocument {
  std::string number;              // as typed in the document dialog
  std::string writtenDate;         // "YYYY.MM.DD" from the document dialog
  std::string receiptKind;         // "영수" or "청구" from the document dialog
  InvoiceParty buyer;              // the register's current customer
  std::vector<InvoiceLine> lines;  // every line of the document, in stored order
};

// The buyer block of the customer table's current row (ASDOC03..ASDOC12),
// each field without its trailing blanks. REQUIRES: a current row.
InvoiceParty BuyerFromRow(const xb::Table& customers);

// Reads the lines whose LST01 is exactly `customerNo` (10 bytes as stored)
// and whose LST02 is exactly `number` (trimmed, blank-padded to 10), in the
// LST01 tag's order, skipping deleted rows. The table's order, filter and
// position are restored. NotFound when there is no such line.
xb::Status LoadInvoiceLines(xb::Table& itemLines, const std::string& customerNo,
                            const std::string& number, std::vector<InvoiceLine>& lines);
