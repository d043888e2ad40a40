// TSLPrt44: the issued tax invoices report ("SLPRT#44"). One line per
// customer's document (LST01 + LST02) with its supply, VAT and their sum,
// the company and representative of its customer and the date of its last
// line; a closing total at the end and running totals at every page foot.
#pragma once

#include <filesystem>
#include <string>

namespace xb {
class Table;
}

class TSLPrt44 {
 public:
  std::filesystem::path DataFolder;  // the context's data folder (template in its sys)

  // Prints `lines` from their current row to their end under `title`
  // (CP949) through the print dialog. Lines of one document number that
  // belong to several customers give one line per customer, in customer
  // number order, however they interleave. A report without lines prints
  // only the zero totals. False when the template is missing (told).
  // REQUIRES: `lines` ordered on LST02 (filter set by the caller);
  // `customers` open with its tags; both outlive the call.
  bool PrintIssuedDocuments(const std::string& title, xb::Table& customers, xb::Table& lines);
};
