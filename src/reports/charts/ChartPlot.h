// The series of an axis chart painted in its plot box: bars side by side or
// stacked, ribbons, slabs, cubes and arrows, each line-like series at a
// depth of its own, and where each point's mark belongs.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "reports/charts/ChartModel.h"
#include "reports/charts/ChartProjection.h"

class QPainter;

namespace reports {

struct ChartSeries {
  QString title;
  std::vector<int64_t> values;
  bool eachColour = false;  // a colour of its own for every point, else the comparison colour
  bool labelled = false;    // marks show the label with the value
  QColor colourAt(size_t i) const;
};

// Where a point's mark goes: at `point`, on the side `away` points to
// (none: centred on it); a line ties it to `tie` (its figure) when given,
// else to `point` once the mark had to step aside.
struct MarkAnchor {
  const ChartSeries* series;
  size_t index;
  QPointF point;
  QPointF away;
  std::optional<QPointF> tie = std::nullopt;
};

// Where a category and a value land on the plot's front plane.
struct PlotBox {
  QRectF front;
  AxisRange categories, values;
  bool horizontal = false;  // categories up the right side, values along the bottom

  QPointF at(double category, double value) const;
  // The value bars and areas rise from: 0, held inside the view.
  double base() const;
};

// How an axis chart's room is shared: the plot box, its projection and the
// value ticks; category labels turned upright when they do not fit across.
struct PlotLayout {
  PlotBox box;
  ChartProjection projection;
  std::vector<double> valueTicks;
  bool upright = false;
  double widest = 0;           // the widest category label
  size_t first = 0, last = 0;  // the categories in view: [first, last)
};

// The value a bar shows: its own, or stacked to 100 % its share of the
// point's sum over all series.
double shownValue(const std::vector<ChartSeries>& all, const ChartSeries& series, size_t i,
                  bool percent);

// What painting the series needs: the categories in view are [from, to).
struct PlotPainting {
  QPainter& painter;
  const PlotBox& box;
  const ChartProjection& projection;
  const std::vector<ChartSeries>& series;
  size_t from, to;
  std::vector<QRectF>* faces;  // front faces of bars and cubes, as painted
  std::vector<MarkAnchor>* anchors;
};

void paintBars(const PlotPainting& plot, BarArrangement arrangement);
// Line, fast line, area (in `stairs` or not), point and arrow series.
void paintLineSeries(const PlotPainting& plot, ChartType type, bool stairs);

}  // namespace reports
