// TSLPrt45: the tax invoice on the pre-printed A4 sheet, two copies a sheet
// (upper and lower), with the supplier block, the seal and the footer.
#pragma once

#include "books/invoiceforms/TaxInvoiceForm.h"

class TSLPrt45 : public TaxInvoiceForm {
 public:
  // Runs the form driver over `customers` (current record only, "현재위치"
  // fixed; the current row is the buyer) at 6 lines and 12 characters per
  // inch and prints `doc` on the sheet. Zero hiding, the size (규격) in the
  // unit column, the footer and the supplier block come from `settings`.
  void PrintTaxInvoiceA4(const QString& title, xb::Table& customers, const InvoiceDocument& doc,
                         const InvoiceSettings& settings);
};
