// Values of one tax invoice, prepared once for every copy a form prints.
#include "books/TaxInvoiceValues.h"

#include <algorithm>

#include "books/InvoiceFormText.h"
#include "common/xModuleText.h"

// Copies both parties and at most Slots lines, then derives the totals and padded texts from those
// copies, leaving the document untouched. Lines beyond Slots are neither kept nor summed, so the
// totals match the lines held here.
TaxInvoiceValues::TaxInvoiceValues(const InvoiceDocument& doc, const InvoiceSettings& settings,
                                   int supplyWidth, int vatWidth)
    : buyer(doc.buyer), supplier(settings.supplier) {
  lineCount = static_cast<int>(std::min<size_t>(doc.lines.size(), Slots));
  for (int k = 0; k < lineCount; ++k) {
    lines[k] = doc.lines[k];
    totalSupply += lines[k].supply;
    totalVat += lines[k].vat;
  }
  grandTotal = totalSupply + totalVat;
  supplyText = PadLeft(std::to_string(totalSupply), supplyWidth, ' ');
  vatText = PadLeft(std::to_string(totalVat), vatWidth, ' ');
  // Counts the unused leading places: 1500 in a width of 10 gives 6. A digit is always present, so
  // the search succeeds.
  blankCount = static_cast<int>(supplyText.find_first_not_of(' '));
  if (TrimStr(buyer.address2) == TrimStr(buyer.address1)) buyer.address2.clear();
  buyerRegistration = SpacedRegistration(buyer.registration);
  supplierRegistration = SpacedRegistration(supplier.registration);
}

// One filled field of either party is enough.
bool TaxInvoiceValues::secondPartsUsed() const {
  return !IsBlankText(supplier.type2) || !IsBlankText(supplier.kind2) ||
         !IsBlankText(buyer.type2) || !IsBlankText(buyer.kind2);
}

bool IsBlankText(const std::string& text) { return TrimStr(text).empty(); }
