// TSLPrt43: the tax invoice on plain A4 paper ("기타"), two copies a sheet,
// every field placed by its row and column and a few device pixels.
#pragma once

#include <QString>
#include <filesystem>

#include "books/InvoiceDocument.h"
#include "books/InvoiceSettings.h"

namespace xb {
class Table;
}

class TSLPrt43 {
 public:
  static constexpr int LineSlots = 4;  // item lines the form has room for
  std::filesystem::path DataFolder;    // for the print settings

  // Runs the form driver over `customers` (current record only, "현재위치"
  // fixed; the current row is the buyer) at 6 lines and 15 characters per
  // inch and prints `doc` twice on the sheet with the supplier block of
  // `settings`. This layout has no seal, footer or zero hiding.
  void PrintTaxInvoicePlainA4(const QString& title, xb::Table& customers,
                              const InvoiceDocument& doc, const InvoiceSettings& settings);
};
