// TSLPrt42: the transaction statement on the pre-printed continuous form,
// one form of 44 rows per document with room for 18 item lines.
#pragma once

#include <QString>
#include <filesystem>

#include "books/invoiceforms/InvoiceDocument.h"
#include "books/invoices/InvoiceSettings.h"

namespace xb {
class Table;
}

class TSLPrt42 {
 public:
  static constexpr int LineSlots = 18;  // the print command warns beyond
  std::filesystem::path DataFolder;     // for the print settings

  // Runs the form report over `customers` (its current row, the buyer: the
  // range is fixed to it) with the print dialog's pitch and font, and prints
  // the buyer block, the first LineSlots lines of `doc`, their totals and
  // the receipt mark. The supplier is pre-printed; `settings` is not read.
  // REQUIRES: `customers` open with a current row; `doc.buyer` read from it.
  void PrintStatementContinuous(const QString& title, xb::Table& customers,
                                const InvoiceDocument& doc, const InvoiceSettings& settings);
};
