// TDRPrt80: closed trips by reception date with a subtotal per date and
// totals ("DRPRT#80").
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/table/Status.h"

namespace xb {
class Table;
}
class ReportRows;

class TDRPrt80 {
 public:
  // REQUIRES: `table` the DRH table, filtered and ordered by tag DRH04,
  // outliving the print.
  TDRPrt80(const std::filesystem::path& dataFolder, xb::Table& table)
      : dataFolder_(dataFolder), table_(table) {}

  bool SubtotalsAtEnd = true;
  bool NoGroupSubtotals = false;
  // When set, prints only the rows this keeps; `row` reads the row asked
  // about (fields DRH01-DRH41). A failure stops the print with its message.
  std::function<xb::Status(const ReportRows& row, bool* keep)> Keep;

  // Prints the rows the table shows through the print dialog; rows that
  // lie scattered through the file are read into memory first (a month of
  // a million rows walked in date order would read the file at random).
  // False when the template is missing or the rows cannot be read (told).
  bool PrintSalesByDay(const std::string& title);

 private:
  std::filesystem::path dataFolder_;
  xb::Table& table_;
};
