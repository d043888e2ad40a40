// Both parties' blocks, prepared once for every copy a form prints.
#include "books/invoiceforms/InvoiceParties.h"

#include "books/invoiceforms/InvoiceFormText.h"
#include "common/xModuleText.h"

// Copies both parties and shapes the texts on those copies, leaving the document and the settings
// as they were.
InvoiceParties::InvoiceParties(const InvoiceDocument& doc, const InvoiceSettings& settings)
    : buyer(doc.buyer), supplier(settings.supplier) {
  // Trimming both sides makes addresses that differ only in outer blanks count as equal; two blank
  // ones match as well.
  if (TrimStr(buyer.address2) == TrimStr(buyer.address1)) buyer.address2.clear();
  buyerRegistration = SpacedRegistration(buyer.registration);
  supplierRegistration = SpacedRegistration(supplier.registration);
}

bool InvoiceParties::secondPartsUsed() const {
  return !IsBlankText(supplier.type2) || !IsBlankText(supplier.kind2) ||
         !IsBlankText(buyer.type2) || !IsBlankText(buyer.kind2);
}

bool IsBlankText(const std::string& text) { return TrimStr(text).empty(); }
