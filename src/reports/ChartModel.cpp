// The sales chart's state.
#include "reports/ChartModel.h"

#include <algorithm>

namespace reports {

AxisLayout axisLayout(ChartType type) {
  if (type == ChartType::Pie) return {false, false, false};
  if (type == ChartType::HorizontalBar) return {true, true, true};
  return {true, false, false};
}

AxisRange scrollAxis(AxisRange range, double percent) {
  const double shift = (range.max - range.min) * percent / 100.0;
  return {range.min + shift, range.max + shift};
}

void ChartModel::sortDescending() {
  std::stable_sort(points.begin(), points.end(),
                   [](const ChartPoint& a, const ChartPoint& b) { return a.value > b.value; });
}

int64_t ChartModel::total() const {
  int64_t sum = 0;
  for (const ChartPoint& p : points) sum += p.value;
  return sum;
}

}  // namespace reports
