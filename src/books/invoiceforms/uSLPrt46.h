// TSLPrt46: the transaction statement on an A4 sheet, two copies of the same
// page one above the other, fifteen item lines a page over up to six pages.
#pragma once

#include <QString>
#include <filesystem>

#include "books/invoiceforms/InvoiceDocument.h"
#include "books/invoices/InvoiceSettings.h"

namespace xb {
class Table;
}

class TSLPrt46 {
 public:
  static constexpr int LinesPerPage = 15;
  static constexpr int LineSlots = 90;  // six pages; the print command warns beyond
  std::filesystem::path DataFolder;     // for the seal picture and print settings

  // Runs the form report over `customers` (its current row, the buyer: the
  // range is fixed to it) at 8 lines and 12 characters an inch, font size 9,
  // and prints `doc` on as many pages as its lines need (at most six; the
  // lines beyond LineSlots are left out). Every page carries the totals of
  // all the lines printed. A document without lines prints nothing. The
  // seal goes on printer output only, when IMAGE/SYSTEM01.JPG exists.
  // REQUIRES: `customers` open with a current row; `doc.buyer` read from it.
  void PrintStatementA4(const QString& title, xb::Table& customers, const InvoiceDocument& doc,
                        const InvoiceSettings& settings);
};
