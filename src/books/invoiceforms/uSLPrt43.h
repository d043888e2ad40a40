// TSLPrt43: the tax invoice on plain A4 paper ("기타"), two copies a sheet,
// every field placed by its row and column and a few device pixels.
#pragma once

#include "books/invoiceforms/TaxInvoiceForm.h"

class TSLPrt43 : public TaxInvoiceForm {
 public:
  // Runs the form driver over `customers` (current record only, "현재위치"
  // fixed; the current row is the buyer) at 6 lines and 15 characters per
  // inch and prints `doc` twice on the sheet with the supplier block of
  // `settings`. This layout has no seal, footer or zero hiding.
  void PrintTaxInvoicePlainA4(const QString& title, xb::Table& customers,
                              const InvoiceDocument& doc, const InvoiceSettings& settings);
};
