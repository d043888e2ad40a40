// TDRPrt92: one line of totals per day with the running balance of
// deposits less shop pay ("DRPRT#92").
#pragma once

#include "reports/trips/TripGroupReport.h"

class TDRPrt92 : public reports::TripGroupReport {
 public:
  // REQUIRES: `table` DRH filtered and ordered by tag DRH04.
  TDRPrt92(const std::filesystem::path& dataFolder, xb::Table& table);
  bool PrintDayTotals(const std::string& title) { return Execute(title); }

 private:
  void reportBegin() override;
  void record() override;
  void pageFooter() override;
  void printDayLine();

  int64_t days_ = 0;
  bool started_ = false;
  std::string date_;
  reports::GroupSums day_;
  int64_t balance_ = 0;
};
