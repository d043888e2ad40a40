// The values of a tax invoice as its three paper forms print them: the
// first four item lines with their totals, the padded supply and VAT texts,
// and both parties' blocks (InvoiceParties). Texts are CP949 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "books/invoiceforms/InvoiceDocument.h"
#include "books/invoiceforms/InvoiceParties.h"
#include "books/invoices/InvoiceSettings.h"

struct TaxInvoiceValues : InvoiceParties {
  static constexpr int Slots = 4;  // item lines a tax invoice has room for

  // Prepares one document for the forms. `supplyWidth` and `vatWidth` are
  // the widths the supply and VAT texts are padded to (10/9 on the A4
  // sheet, 11/10 on the plain A4 layout); a wider total is never cut.
  TaxInvoiceValues(const InvoiceDocument& doc, const InvoiceSettings& settings, int supplyWidth,
                   int vatWidth);

  // The document's first four lines; a missing one is empty with zero
  // amounts. Lines past the fourth are neither printed nor counted.
  std::array<InvoiceLine, Slots> lines;
  int lineCount = 0;  // how many of `lines` the document has
  int64_t totalSupply = 0;
  int64_t totalVat = 0;
  int64_t grandTotal = 0;
  std::string supplyText;  // total supply padded on the left with blanks
  std::string vatText;     // total VAT, alike
  int blankCount = 0;      // leading blanks of supplyText
};
