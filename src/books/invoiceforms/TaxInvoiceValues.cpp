// Values of one tax invoice, prepared once for every copy a form prints.
#include "books/invoiceforms/TaxInvoiceValues.h"

#include <algorithm>

#include "common/xModuleText.h"

// Copies the lines that fit and adds up just those, so the totals agree with the printed lines,
// then pads the sums.
TaxInvoiceValues::TaxInvoiceValues(const InvoiceDocument& doc, const InvoiceSettings& settings,
                                   int supplyWidth, int vatWidth)
    : InvoiceParties(doc, settings) {
  lineCount = static_cast<int>(std::min<size_t>(doc.lines.size(), Slots));
  for (int k = 0; k < lineCount; ++k) {
    lines[k] = doc.lines[k];
    totalSupply += lines[k].supply;
    totalVat += lines[k].vat;
  }
  grandTotal = totalSupply + totalVat;
  supplyText = PadLeft(std::to_string(totalSupply), supplyWidth, ' ');
  vatText = PadLeft(std::to_string(totalVat), vatWidth, ' ');
  // 1234567 padded to 10 gives 3; even a zero total leaves a digit to find.
  blankCount = static_cast<int>(supplyText.find_first_not_of(' '));
}
