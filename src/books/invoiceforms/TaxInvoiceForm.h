// What the three tax-invoice forms (TSLPrt41, TSLPrt43, TSLPrt45) share: the
// same four item lines, the data folder their print settings come from, and
// the document, settings and buyer table every one of them prints from.
#pragma once

#include <QString>
#include <filesystem>

#include "books/invoiceforms/InvoiceDocument.h"
#include "books/invoices/InvoiceSettings.h"

namespace xb {
class Table;
}

struct TaxInvoiceForm {
  static constexpr int LineSlots = 4;  // item lines the form has room for
  std::filesystem::path DataFolder;    // for the print settings (and TSLPrt45's seal)
};
