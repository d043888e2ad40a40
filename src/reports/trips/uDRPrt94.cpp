// The cancellations print.
#include "reports/trips/uDRPrt94.h"

#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "reports/periods/TripRowValues.h"

namespace {
// Lists the rows one by one, without groups, and ends with their count. reportBegin clears the
// count so that a repeated print starts from zero, and record raises it with each row.
const reports::ReportForm kForm94{"DRPRT#94.txt", "DRPRT#94", 9, 6, 4, 8, false};
// A reason kept from older data may hold line breaks: it prints on one line.
constexpr int kReasonBytes = 30;
}  // namespace

TDRPrt94::TDRPrt94(const std::filesystem::path& dataFolder, xb::Table& table, std::string prefix)
    : PeriodReport(dataFolder, table, kForm94), prefix_(std::move(prefix)) {}

void TDRPrt94::record() {
  const std::string& p = prefix_;
  ++rows_;
  // The keys carry no table prefix, so the same template serves both tables.
  print(6, {{".DR04", table_.getString(p + "04")},
            {".DR15", table_.getString(p + "15")},
            {".DR10", table_.getString(p + "10")},
            {".DR02", table_.getString(p + "02")},
            {".DR13", table_.getString(p + "13")},
            {".DR06", table_.getString(p + "06")},
            {".DR21", reports::memoLine(table_, p + "21", kReasonBytes)}});
}

void TDRPrt94::pageFooter() {
  if (atEnd()) {
    print(7);
    print(8, {{".CNT", "( " + std::to_string(rows_) + cp949::fromUtf8Lossy(" ) 건")}});
  }
  print(9);
}
