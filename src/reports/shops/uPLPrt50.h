// TPLPrt50: the shops whose sales rose or fell ("PLPRT#50"), one line per
// counted shop in the table's order, ending once `Count` shops are printed.
#pragma once

#include "reports/periods/PeriodReport.h"

class TPLPrt50 : public reports::PeriodReport {
 public:
  // REQUIRES: `table` a shop sales ledger filtered to the period, ordered
  // (PL05 for the statistics) and on its first row; it outlives the print.
  TPLPrt50(const std::filesystem::path& dataFolder, xb::Table& table);

  int Kind = 1;   // 1 rising (difference not negative), 2 falling
  int Count = 0;  // the walk ends after the row that makes the count reach it

  // `title` CP949. False when the template is missing (nothing printed).
  bool PrintSalesTrend(const std::string& title) { return Execute(title); }

 private:
  void reportBegin() override { printed_ = 0; }
  void record() override;
  void pageFooter() override;

  int64_t printed_ = 0;
};
