// The issued tax invoices: customer of a line and the report command.
#include "books/invoices/IssuedDocuments.h"

#include "books/invoiceforms/uSLPrt44.h"
#include "common/xModuleDataset.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

// A record number of 0 means no customer was found. The return comes before the fields are read,
// so the row the cursor happens to stand on is not taken for the customer.
LineCustomer customerOfLine(xb::Table& customers, std::string_view lst01) {
  if (SeekRecNo(customers, "ASDOC01", lst01, true) == 0) return {};
  return {customers.getString("ASDOC01"), customers.getString("ASDOC03"),
          customers.getString("ASDOC04")};
}

bool PrintIssuedReport(const std::filesystem::path& dataFolder, xb::Table& customers,
                       xb::Table& lines, const books::PrintRange& range) {
  std::string filter = books::issuedFilter(range);
  // The company text is turned into that customer's exact number, since the item lines are
  // filtered by LST01. The condition is joined with .and., so the range filter before it must not
  // be empty.
  if (!books::isBlank(range.company) && SeekRecNo(customers, "ASDOC03", range.company, true) != 0) {
    filter += " .and. ( LST01 = " + xb::quoteLiteral(customers.getString("ASDOC01")) + " )";
  }
  // A refused filter leaves the table as it was: unfiltered.
  if (const xb::Status set = lines.setFilter(filter); !set) {
    ShowError(set.message());
    return false;
  }
  (void)lines.goTop();
  TSLPrt44 print;
  print.DataFolder = dataFolder;
  // The result is kept until the filter is off again.
  const bool printed = print.PrintIssuedDocuments(books::listTitle(books::ListBook::Issued, range),
                                                  customers, lines);
  (void)lines.setFilter("");
  return printed;
}
