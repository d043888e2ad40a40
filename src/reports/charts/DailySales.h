// The points of the daily sales chart of reports 81 and 90: one point per
// reception date of the filtered rows, labelled "(MM.DD)", valued at the
// day's fares with extra fares, and the period's totals.
#pragma once

#include <cstdint>
#include <string>

#include "platform/table/Status.h"
#include "reports/charts/ChartModel.h"

namespace xb {
class Table;
}

namespace reports {

struct DailySales {
  std::vector<ChartPoint> days;
  int64_t sales = 0;     // Σ (xx11 + xx24)
  int64_t deposits = 0;  // Σ xx14
};

// The days of `table` (filtered, ordered by its date tag `prefix`+"04",
// maybe scoped), summed in one pass in file order (see GroupTotals), or
// walked from the top in runs of equal dates when not to be grouped. The
// table is left at eof.
xb::Status dailySales(xb::Table& table, const std::string& prefix, DailySales* out);

// The chart's title: the report's title with both totals.
std::string dailySalesTitle(const std::string& title, const DailySales& sales);

}  // namespace reports
