// TDRPrt94: the cancelled receptions or closed trips of a period with
// their reasons and a count ("DRPRT#94").
#pragma once

#include <cstdint>
#include <string>

#include "reports/periods/PeriodReport.h"

class TDRPrt94 : public reports::PeriodReport {
 public:
  // REQUIRES: `table` DRD or DRH as `prefix` says, filtered and ordered by
  // date.
  TDRPrt94(const std::filesystem::path& dataFolder, xb::Table& table, std::string prefix);
  bool PrintCancelled(const std::string& title) { return Execute(title); }

 private:
  void reportBegin() override { rows_ = 0; }
  void record() override;
  void pageFooter() override;

  std::string prefix_;
  int64_t rows_ = 0;
};
