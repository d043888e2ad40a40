// The day-totals print.
#include "reports/uDRPrt92.h"

#include "platform/table/Table.h"

namespace {
// Adds up trips into one line per day with a running balance. record() collects a day and prints
// it when the date changes, so rows must arrive in date order or a day would be split over several
// lines. The last day has no following row and is printed by pageFooter().
const reports::ReportForm kForm92{"DRPRT#92.txt", "DRPRT#92", 14, 6, 4, 8, false};
}  // namespace

TDRPrt92::TDRPrt92(const std::filesystem::path& dataFolder, xb::Table& table)
    : PeriodReport(dataFolder, table, kForm92) {}

void TDRPrt92::reportBegin() {
  days_ = 0;
  started_ = false;
  date_.clear();
  trips_ = cost_ = deposit_ = shopPay_ = balance_ = 0;
}

void TDRPrt92::record() {
  const std::string date = table_.getString("DRH04");
  // On the first row date_ is still empty, and started_ stops a line for a day that never was.
  if (started_ && date != date_) printDayLine();
  date_ = date;
  started_ = true;
  ++trips_;
  cost_ += table_.getInt("DRH11") + table_.getInt("DRH24");
  deposit_ += table_.getInt("DRH14");
  shopPay_ += table_.getInt("DRH23");
}

void TDRPrt92::printDayLine() {
  using reports::masked;
  ++days_;
  // The balance carries over from day to day: 50000 less 10000 gives 40000, and a next day of
  // 30000 less 5000 makes it 65000.
  balance_ += deposit_ - shopPay_;
  print(6, {{".SEQ", std::to_string(days_)},
            {".DRH04", date_},
            {".CNT", reports::padded(trips_, 10)},
            {".DRH11S", masked(cost_, reports::kAmountMask)},
            {".DRH14S", masked(deposit_, reports::kAmountMask)},
            {".DRH23S", masked(shopPay_, reports::kAmountMask)},
            {".SUMS", masked(balance_, reports::kAmountMask)}});
  // Only the day's sums restart; balance_ and days_ run on to the end of the report.
  trips_ = cost_ = deposit_ = shopPay_ = 0;
}

void TDRPrt92::pageFooter() {
  // Pages before the last get no footer, since a day may continue on the next page.
  if (!atEnd()) return;
  // An empty selection prints no day line.
  if (started_) printDayLine();
  print(7);
  print(8);
}
