// The sales chart's state.
#include "reports/ChartModel.h"

#include <algorithm>
#include <numeric>

namespace reports {

AxisLayout axisLayout(ChartType type) {
  if (type == ChartType::Pie) return {false, false, false};
  if (type == ChartType::HorizontalBar) return {true, true, true};
  return {true, false, false};
}

// The span stays the same, so scrolling does not zoom: 10 percent of 0 to 200 gives 20 to 220, and
// a negative percent moves the range down.
AxisRange scrollAxis(AxisRange range, double percent) {
  const double shift = (range.max - range.min) * percent / 100.0;
  return {range.min + shift, range.max + shift};
}

void ChartModel::sortDescending() {
  // Indices are sorted instead of the points themselves, so that one order can then be applied to
  // both parallel lists, the points and the comparison.
  std::vector<size_t> order(points.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return points[a].value > points[b].value; });
  std::vector<ChartPoint> sorted;
  std::vector<int64_t> moved;
  for (size_t i : order) {
    sorted.push_back(points[i]);
    if (i < comparison.size()) moved.push_back(comparison[i]);
  }
  points = std::move(sorted);
  if (!comparison.empty()) comparison = std::move(moved);
}

int64_t ChartModel::total() const {
  int64_t sum = 0;
  for (const ChartPoint& p : points) sum += p.value;
  return sum;
}

}  // namespace reports
