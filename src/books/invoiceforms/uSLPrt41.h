// TSLPrt41: the tax invoice on the pre-printed continuous form, one form of
// 44 rows per document; the supplier block is printed on the paper.
#pragma once

#include "books/invoiceforms/TaxInvoiceForm.h"

class TSLPrt41 : public TaxInvoiceForm {
 public:
  // Runs the form driver over `customers` (current record only, "현재위치"
  // fixed; the current row is the buyer) with the lines and characters per
  // inch of the print dialog, and prints `doc` on one form. `settings` is
  // not read: the continuous form has no options.
  void PrintTaxInvoiceContinuous(const QString& title, xb::Table& customers,
                                 const InvoiceDocument& doc, const InvoiceSettings& settings);
};
