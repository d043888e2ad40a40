// The sales chart's state.
#include "reports/charts/ChartModel.h"

#include <algorithm>
#include <numeric>

namespace reports {

AxisLayout axisLayout(ChartType type) {
  if (type == ChartType::Pie) return {false, false, false};
  if (type == ChartType::HorizontalBar) return {true, true, true};
  return {true, false, false};
}

// A range of 0 to 200 scrolled by 10 percent becomes 20 to 220; the span stays 200.
AxisRange scrollAxis(AxisRange range, double percent) {
  const double shift = (range.max - range.min) * percent / 100.0;
  return {range.min + shift, range.max + shift};
}

void ChartModel::sortDescending() {
  // Sorts indices instead of points, so the same order can be applied to the comparison values: 5,
  // 9, 9 gives 1, 2, 0.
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

void ChartModel::chooseType(ChartType t, bool undoZoom) {
  // Set first, because page() picks by type and the lines below must reach the new page.
  type = t;
  page().depth = 60;
  if (undoZoom) reset();
}

void ChartModel::turn(int degrees) {
  page().orthogonal = false;
  (type == ChartType::Pie ? page().elevation : page().rotation) = degrees;
}

void ChartModel::zoomBy(double factor) {
  page().zoom *= factor;
  // Stays set even when later steps cancel out, such as scrolling +10 and then -10; reset() is
  // what clears it.
  page().moved = true;
}

void ChartModel::scrollHorizontal(double percent) {
  page().shiftH += percent;
  page().moved = true;
}

void ChartModel::scrollVertical(double percent) {
  page().shiftV += percent;
  page().moved = true;
}

// Restores zoom and scroll only; 3D, depth, rotation and elevation stay as the user left them.
void ChartModel::reset() {
  ChartPage& p = page();
  p.zoom = 1;
  p.shiftH = p.shiftV = 0;
  p.moved = false;
}

}  // namespace reports
