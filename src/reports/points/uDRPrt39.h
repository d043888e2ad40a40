// TDRPrt39: the customers' points ("DRPRT#39"): one entry per statistics
// row with the trips its referrals made, and the sum of total points.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "reports/periods/PeriodReport.h"

class TDRPrt39 : public reports::PeriodReport {
 public:
  // REQUIRES: `listed` DRS filtered and ordered as chosen; `all` a second
  // cursor of DRS, unfiltered (the referrals' trips are summed over it).
  // Both outlive the print.
  TDRPrt39(const std::filesystem::path& dataFolder, xb::Table& listed, xb::Table& all);
  bool PrintPointsList(const std::string& title) { return Execute(title); }

 private:
  void reportBegin() override;
  void pageStarted() override { firstOnPage_ = true; }
  void record() override;
  void pageFooter() override;

  xb::Table& all_;
  std::unordered_map<std::string, int64_t> referralTrips_;
  int64_t rows_ = 0, points_ = 0;
  bool firstOnPage_ = true;
};
