// The daily sales points.
#include "reports/charts/DailySales.h"

#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "reports/periods/GroupTotals.h"
#include "reports/periods/PeriodReport.h"

namespace reports {

namespace {

// Adds the sums of a run of rows of `date`: a point of its own unless the
// last run had the same date.
void addRun(const std::string& date, const GroupSums& sums, std::string* lastDate,
            DailySales* out) {
  if (out->days.empty() || date != *lastDate) {
    out->days.push_back({"(" + date.substr(std::min<size_t>(5, date.size()), 5) + ")", 0});
    *lastDate = date;
  }
  out->days.back().value += sums.cost;
  out->sales += sums.cost;
  out->deposits += sums.deposit;
}

}  // namespace

xb::Status dailySales(xb::Table& table, const std::string& prefix, DailySales* out) {
  *out = {};
  GroupTotals totals(table, prefix, prefix + "04");
  xb::Status status = totals.collect();
  std::string day;
  if (!status || totals.grouped()) {
    for (const auto& [date, sums] : totals.groups()) addRun(date, sums, &day, out);
    return status;
  }
  // Not to be grouped in file order: the rows one by one in the order.
  status = table.goTop();
  while (status && !table.eof()) {
    addRun(table.getString(prefix + "04"), tripAmounts(table, prefix), &day, out);
    status = table.skip();
  }
  return status;
}

std::string dailySalesTitle(const std::string& title, const DailySales& sales) {
  return title + cp949::fromUtf8Lossy("   총매출액 : ") + groupedNumber(sales.sales) +
         cp949::fromUtf8Lossy("   총입금액 : ") + groupedNumber(sales.deposits);
}

}  // namespace reports
