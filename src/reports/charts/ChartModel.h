// What the sales chart windows show and how their controls change it, kept
// apart from the drawing so tests can follow it without painting: the
// points, their order, the chart type with its axis layout, and per chart
// page the 3D view (depth, rotation, elevation) and the zoom and scroll.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace reports {

// The chart types, numbered as the type list shows them ("1.Line / Strip"..).
enum class ChartType { Line = 1, Bar, HorizontalBar, Area, Point, Pie, FastLine, Arrow };
constexpr int kChartTypes = 8;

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

// The bar arrangement of "옵션": plain and side by side both put a point's
// bars next to each other; stacked puts them on one another, to 100 % as
// shares of the point's sum.
enum class BarArrangement { Plain, SideBySide, Stacked, Stacked100 };

// The view of one chart page: each type has a chart of its own, so its 3D
// state, rotation and zoom stay with it when the type list moves away and back.
struct ChartPage {
  bool threeD = true;
  int depth = 60;          // percent of the largest depth
  int rotation = 45;       // degrees; the side the depth is drawn towards
  int elevation = 40;      // degrees above the disc's plane (pie)
  bool orthogonal = true;  // depth drawn at 45 degrees whatever the rotation
  double zoom = 1;         // 1.2 per "확대", 0.8 per "축소"
  double shiftH = 0;       // accumulated scroll, percent of the axes' span
  double shiftV = 0;
  bool moved = false;  // zoomed or scrolled since the default view
};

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
  bool stairs = false;   // "계단식" on the area page
  bool circled = false;  // "Circled" on the pie page
  BarArrangement arrangement = BarArrangement::Plain;

  // The chart-type step: the page of `t` becomes current at 60 percent
  // depth; `undoZoom` also returns it to its default view.
  void chooseType(ChartType t, bool undoZoom);
  ChartPage& page() { return pages_[int(type) - 1]; }
  const ChartPage& page() const { return pages_[int(type) - 1]; }

  void setThreeD(bool on) { page().threeD = on; }
  void setDepth(int percent) { page().depth = percent; }
  // The rotation bar: the elevation for a pie, the rotation otherwise; the
  // view is no longer orthogonal once it is turned.
  void turn(int degrees);
  int turnValue() const { return type == ChartType::Pie ? page().elevation : page().rotation; }
  static int turnMinimum() { return 0; }
  int turnMaximum() const { return type == ChartType::Pie ? 90 : 359; }
  // The depth and rotation bars work only in 3D.
  bool depthEnabled() const { return page().threeD; }
  bool rotationEnabled() const { return page().threeD; }

  // Zoom (120 % in, 80 % out) and scroll make the view differ from the
  // default, which "기본값" restores; it is enabled only while they do.
  void zoomBy(double factor);
  void scrollHorizontal(double percent);
  void scrollVertical(double percent);
  void reset();
  bool resetEnabled() const { return page().moved; }

 private:
  std::array<ChartPage, kChartTypes> pages_{};
};

}  // namespace reports
