// Invoice customers and document lines in a temporary data folder, and the
// one document with its settings that the paper-form tests print.
#pragma once

#include <filesystem>
#include <string>

#include "books/invoiceforms/InvoiceDocument.h"
#include "books/invoices/InvoiceSettings.h"
#include "platform/table/Table.h"

namespace invoicefixture {

// Creates ASDOC and ASDOCLST in `folder` and opens them (order 1 each).
void openInvoiceTables(const std::filesystem::path& folder, xb::Table& customers,
                       xb::Table& itemLines);
// Appends a customer holding `buyer` under the management number `number`
// (padded on the left to 10 as the register stores it).
void addCustomer(xb::Table& customers, const std::string& number, const InvoiceParty& buyer);
// Appends one item line of document `docNo` of customer `number`.
void addLine(xb::Table& itemLines, const std::string& number, const std::string& docNo,
             const InvoiceLine& line);

// A buyer and a supplier with every field set; texts are CP949.
InvoiceParty sampleBuyer();
InvoiceSettings sampleSettings();
// A line of 2024, month `month`, with price x quantity and VAT 10%.
InvoiceLine sampleLine(const std::string& month, const std::string& item, int64_t price,
                       int64_t quantity);

}  // namespace invoicefixture
