// TDRPrt91: one line of totals per driver, two drivers side by side
// ("DRPRT#91"), and the drivers' count and sums at the end.
#pragma once

#include "reports/trips/TripGroupReport.h"

class TDRPrt91 : public reports::TripGroupReport {
 public:
  // REQUIRES: `table` DRH filtered and ordered by tag DRH10.
  TDRPrt91(const std::filesystem::path& dataFolder, xb::Table& table);
  bool PrintDriverTotals(const std::string& title) { return Execute(title); }

 private:
  struct Half {
    std::string name;
    reports::GroupSums sums;
  };
  void reportBegin() override;
  void record() override;
  void pageFooter() override;
  void flushDriverGroup();
  void printDriverPairLine(bool withRight);

  int64_t drivers_ = 0;
  bool started_ = false;
  int pendingHalf_ = 1;
  Half left_, right_, current_, overall_;
};
