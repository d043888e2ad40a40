// TDRPrt95: closed trips of referred customers grouped by the referrer
// (DRH40), with the referrer's number and name on a group's first row
// ("DRPRT#95").
#pragma once

#include <filesystem>
#include <string>

namespace xb {
class Table;
}

class TDRPrt95 {
 public:
  // REQUIRES: `trips` DRH filtered and ordered by tag DRH40; `statistics`
  // DRS ordered by tag SLM05 (the referrer's name is looked up there); both
  // outliving the print.
  TDRPrt95(const std::filesystem::path& dataFolder, xb::Table& trips, xb::Table& statistics)
      : dataFolder_(dataFolder), trips_(trips), statistics_(statistics) {}

  bool SubtotalsAtEnd = true;

  // Prints through the print dialog; false when the template is missing.
  bool PrintReferrerUse(const std::string& title);

 private:
  std::filesystem::path dataFolder_;
  xb::Table& trips_;
  xb::Table& statistics_;
};
