// The day-totals print.
#include "reports/trips/uDRPrt92.h"

#include "platform/table/Table.h"

namespace {
// Prints one line of sums per day with a balance carried from line to line. A day is known to be
// complete only when another date turns up or the table ends, so record or pageFooter prints it
// then.
const reports::ReportForm kForm92{"DRPRT#92.txt", "DRPRT#92", 14, 6, 4, 8, false};
}  // namespace

TDRPrt92::TDRPrt92(const std::filesystem::path& dataFolder, xb::Table& table)
    : TripGroupReport(dataFolder, table, kForm92, "DRH04") {}

void TDRPrt92::reportBegin() {
  days_ = 0;
  started_ = false;
  date_.clear();
  day_ = {};
  balance_ = 0;
}

void TDRPrt92::record() {
  const std::string date = table_.getString("DRH04");
  // This must come before date_ and day_ take the new row, as both still hold the finished day.
  if (started_ && date != date_) printDayLine();
  date_ = date;
  started_ = true;
  day_.add(totals_.take());
}

void TDRPrt92::printDayLine() {
  using reports::masked;
  ++days_;
  // Not cleared between days: 500 less 200 gives 300, then 100 less 150 gives 250.
  balance_ += day_.deposit - day_.shopPay;
  print(6, {{".SEQ", std::to_string(days_)},
            {".DRH04", date_},
            {".CNT", reports::padded(day_.trips, 10)},
            {".DRH11S", masked(day_.cost, reports::kAmountMask)},
            {".DRH14S", masked(day_.deposit, reports::kAmountMask)},
            {".DRH23S", masked(day_.shopPay, reports::kAmountMask)},
            {".SUMS", masked(balance_, reports::kAmountMask)}});
  day_ = {};
}

void TDRPrt92::pageFooter() {
  if (!atEnd()) return;
  // An empty selection prints no day line.
  if (started_) printDayLine();
  print(7);
  print(8);
}
