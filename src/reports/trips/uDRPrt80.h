// TDRPrt80: closed trips by reception date with a subtotal per date and
// totals ("DRPRT#80").
#pragma once

#include <filesystem>
#include <string>

namespace xb {
class Table;
}

class TDRPrt80 {
 public:
  // REQUIRES: `table` the DRH table, filtered and ordered by tag DRH04,
  // outliving the print.
  TDRPrt80(const std::filesystem::path& dataFolder, xb::Table& table)
      : dataFolder_(dataFolder), table_(table) {}

  bool SubtotalsAtEnd = true;
  bool NoGroupSubtotals = false;

  // Prints through the print dialog; false when the template is missing.
  bool PrintSalesByDay(const std::string& title);

 private:
  std::filesystem::path dataFolder_;
  xb::Table& table_;
};
