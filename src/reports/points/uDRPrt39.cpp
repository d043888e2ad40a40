// The points print.
#include "reports/points/uDRPrt39.h"

#include "common/xModule.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "reports/points/PointsSelection.h"

namespace {
// Prints one numbered entry for each listed row and sums the points as it goes. reportBegin()
// resets the counters and gathers the referral trips from the second cursor, so record() needs
// only a lookup for each row. pageFooter() prints the sum reached so far on every page and adds
// the closing lines on the last.
const reports::ReportForm kForm39{"DRPRT#39.txt", "DRPRT#39", 12, 6, 0, 12, true, ".HEAD"};
}

TDRPrt39::TDRPrt39(const std::filesystem::path& dataFolder, xb::Table& listed, xb::Table& all)
    : PeriodReport(dataFolder, listed, kForm39), all_(all) {}

void TDRPrt39::reportBegin() {
  // Cleared at each start, so printing again with the same object does not continue the old
  // numbers and sum.
  rows_ = points_ = 0;
  firstOnPage_ = true;
  // One pass for every printed row's referrals, instead of a sum per row.
  const xb::Status status = reports::referralTrips(all_, &referralTrips_);
  if (!status) ShowError(status.message());
}

void TDRPrt39::record() {
  using reports::masked;
  ++rows_;
  points_ += table_.getInt("DRS05");
  // The row's own SLM05 is looked up among the DRS01 texts of the whole table. Both are used as
  // stored, without trimming, so their blanks must match as well. A customer nobody named is not
  // in the map and prints 0 trips.
  const auto referred = referralTrips_.find(table_.getString("SLM05"));
  const int64_t trips = referred == referralTrips_.end() ? 0 : referred->second;
  // This part separates two entries, so the first entry of a page goes without it.
  if (!firstOnPage_) print(6);
  print(7, {{".SEQ", reports::padded(rows_, 4)},
            {".SLM01", table_.getString("SLM01")},
            {".SLM02", table_.getString("SLM02")},
            {".SLM04", table_.getString("SLM04")},
            {".SLM05", table_.getString("SLM05")},
            {".SLM07", table_.getString("SLM07")},
            {".SLM12", table_.getString("SLM12")},
            {".SLM27", table_.getString("SLM27")},
            {".DRS02", table_.getString("DRS02")},
            {".DRS03", masked(table_.getInt("DRS03"), "999,999")},
            {".DRS04", masked(table_.getInt("DRS04"), "999,999")},
            {".DRS05", masked(table_.getInt("DRS05"), "99,999,999")},
            {".DRS06", table_.getString("DRS06")},
            {".DRS07", masked(table_.getInt("DRS07"), "99,999")},
            {".DRS08", masked(table_.getInt("DRS08"), "99,999,999")},
            {".DRS77", masked(trips, "999,999")}});
  firstOnPage_ = false;
}

void TDRPrt39::pageFooter() {
  // The sum is not reset between pages: with 100 points on page one and 150 on page two, the
  // second footer shows 250.
  const std::vector<TemplateValue> sum{{".SUM05", reports::masked(points_, "99,999,999")}};
  if (atEnd()) {
    print(8, sum);
    print(9, sum);
  }
  print(10);
  print(11, sum);
}
