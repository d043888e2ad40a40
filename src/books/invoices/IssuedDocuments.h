// The issued tax invoices: the customer an item line belongs to, and the
// report command that prints the documents issued on a day, in a month or
// in a period, for every customer or one company.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "books/books/BookFilters.h"

namespace xb {
class Table;
}

// The customer fields an item line shows (CP949 as stored); all empty when
// no live customer has the line's number.
struct LineCustomer {
  std::string number;          // ASDOC01
  std::string company;         // ASDOC03
  std::string representative;  // ASDOC04
};

// Seeks the item line's `lst01` (10 bytes as stored) on tag ASDOC01 of
// `customers`; the table keeps its order and is left on the customer found.
// REQUIRES: `customers` open with its tags.
LineCustomer customerOfLine(xb::Table& customers, std::string_view lst01);

// The report command after the range dialog: filters `lines` by the range
// (and by the first customer, in company order, whose company begins with
// `range.company` when that is not blank; none found means every customer)
// and prints the report with TSLPrt44. The filter is removed again however
// the print ends. A filter the engine refuses is told and nothing is
// printed; a missing template is told by LoadTemplate. False in both cases.
// REQUIRES: both tables open with their tags, `lines` in LST02 order
// without a filter of its own.
bool PrintIssuedReport(const std::filesystem::path& dataFolder, xb::Table& customers,
                       xb::Table& lines, const books::PrintRange& range);
