// TDRPrt93: the unpaid deposits ("DRPRT#93"): assigned trips whose deposit
// has no date yet, by driver, with subtotals and totals; on receptions
// (DRD) or closed trips (DRH).
#pragma once

#include <filesystem>
#include <string>

namespace xb {
class Table;
}

class TDRPrt93 {
 public:
  // REQUIRES: `table` DRD or DRH as `prefix` says, filtered and ordered by
  // driver, outliving the print.
  TDRPrt93(const std::filesystem::path& dataFolder, xb::Table& table, std::string prefix)
      : dataFolder_(dataFolder), table_(table), prefix_(std::move(prefix)) {}

  bool SubtotalsAtEnd = true;

  // Prints through the print dialog; false when the template is missing.
  bool PrintUnpaid(const std::string& title);

 private:
  std::filesystem::path dataFolder_;
  xb::Table& table_;
  std::string prefix_;
};
