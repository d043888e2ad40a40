// What the sales chart window shows and how its controls change it, kept
// apart from the drawing so tests can follow it without painting: the
// points, their order, the chart type with its axis layout, the 3D state
// and the zoom and scroll state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reports {

// The chart types, numbered as the type list shows them ("1.Line / Strip"..).
enum class ChartType { Line = 1, Bar, HorizontalBar, Area, Point, Pie, FastLine, Arrow };

struct ChartPoint {
  std::string label;  // CP949
  int64_t value = 0;
};

// Where the captions go for a type: the horizontal bars put the categories
// on the right axis and the values on the bottom one; every other type the
// values on the left and the categories at the bottom. A pie has none.
struct AxisLayout {
  bool hasAxes = true;
  bool categoriesOnRight = false;  // else at the bottom
  bool valuesAtBottom = false;     // else on the left
};
AxisLayout axisLayout(ChartType type);

// An axis's range moved by `percent` of its span, both ends together.
struct AxisRange {
  double min = 0, max = 0;
};
AxisRange scrollAxis(AxisRange range, double percent);

class ChartModel {
 public:
  std::vector<ChartPoint> points;
  std::string seriesTitle;  // CP949
  // A comparison series drawn before the points' own (the shop chart's
  // previous period: one colour, value marks), parallel to the points;
  // drawn when `compared`, also without points.
  bool compared = false;
  std::vector<int64_t> comparison;
  std::string comparisonTitle;  // CP949

  // Largest value first; equal values keep their order; a comparison
  // value moves with its point.
  void sortDescending();
  int64_t total() const;

  ChartType type = ChartType::Bar;
  bool threeD = false;
  int depth = 60;    // percent
  int rotation = 0;  // degrees
  // The depth and rotation bars work only in 3D.
  bool depthEnabled() const { return threeD; }
  bool rotationEnabled() const { return threeD; }

  // Zoom (120 % in, 80 % out) and scroll make the view differ from the
  // default, which "기본값" restores; it is enabled only while they do.
  void zoomed() { moved_ = true; }
  void scrolled() { moved_ = true; }
  void reset() { moved_ = false; }
  bool resetEnabled() const { return moved_; }

 private:
  bool moved_ = false;
};

}  // namespace reports
