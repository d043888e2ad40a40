// The report run every invoice and statement form shares: the form driver
// over the register's current customer only, with the form's grid.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <string>

namespace xb {
class Table;
}
class TxPrtOn;

struct InvoiceFormRun {
  QString title;
  std::string formId;                // names the print settings section
  std::filesystem::path dataFolder;  // seal picture and print settings
  int lpi = 0;                       // 0: the dialog's value
  int cpi = 0;
  int fontSize = 0;
};

// Shows the print dialog with "현재위치" fixed and calls `printForm` with the
// print sink once per copy of the current row of `customers` (the buyer).
// A cancelled dialog prints nothing. REQUIRES: `customers` open.
void RunInvoiceForm(const InvoiceFormRun& run, xb::Table& customers,
                    const std::function<void(TxPrtOn&)>& printForm);
