// Both parties of a document as the tax invoice and statement forms print
// them: the buyer of the register row and the office from the settings.
// Texts are CP949 bytes.
#pragma once

#include <string>

#include "books/invoiceforms/InvoiceDocument.h"
#include "books/invoices/InvoiceSettings.h"

struct InvoiceParties {
  InvoiceParties(const InvoiceDocument& doc, const InvoiceSettings& settings);

  InvoiceParty buyer;                // second address line emptied when equal to the first
  InvoiceParty supplier;             // as read from the settings
  std::string buyerRegistration;     // spaced
  std::string supplierRegistration;  // spaced

  // True when any of the four second parts of type and kind is not blank:
  // the first parts then move up a row.
  bool secondPartsUsed() const;
};

// True when `text` holds only blanks (or nothing).
bool IsBlankText(const std::string& text);
