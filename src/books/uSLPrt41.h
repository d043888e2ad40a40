// TSLPrt41: the tax invoice on the pre-printed continuous form, one form of
// 44 rows per document; the supplier block is printed on the paper.
#pragma once

#include <QString>
#include <filesystem>

#include "books/InvoiceDocument.h"
#include "books/InvoiceSettings.h"

namespace xb {
class Table;
}

class TSLPrt41 {
 public:
  static constexpr int LineSlots = 4;  // item lines the form has room for
  std::filesystem::path DataFolder;    // for the print settings

  // Runs the form driver over `customers` (current record only, "현재위치"
  // fixed; the current row is the buyer) with the lines and characters per
  // inch of the print dialog, and prints `doc` on one form. `settings` is
  // not read: the continuous form has no options.
  void PrintTaxInvoiceContinuous(const QString& title, xb::Table& customers,
                                 const InvoiceDocument& doc, const InvoiceSettings& settings);
};
