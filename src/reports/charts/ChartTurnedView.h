// An axis chart turned in 3D, as the rotation bar shows it: the whole plot
// box (floor, walls, grid, series, axis labels) is a scene turned about its
// vertical axis and seen in perspective through ChartCamera. Every series
// is built of solids (bars and cubes as boxes, areas and arrows as prisms,
// lines as ribbons) whose faces are drawn farthest first, only those that
// turn towards the viewer.
#pragma once

#include <QRectF>
#include <QString>
#include <vector>

#include "reports/charts/ChartModel.h"
#include "reports/charts/ChartPlot.h"

class QPainter;

namespace reports {

struct ChartDrawing;

// Elevation of the turned axis charts, in degrees above the horizon.
constexpr double kTurnedElevation = 20;

struct TurnedChart {
  const PlotLayout& layout;  // ranges, ticks and the categories in view
  const std::vector<ChartSeries>& series;
  const std::vector<QString>& labels;
  ChartType type;
  BarArrangement arrangement;
  bool stairs;
  int depth;     // percent
  int rotation;  // degrees
};

// Paints the scene into `plot` (the plot box's room; axis labels go around
// it, inside `room`), records the plot, the labels and the bars' front
// faces in `out`, and adds where each point's mark belongs to `anchors`.
void paintTurnedChart(QPainter& painter, const TurnedChart& chart, const QRectF& plot,
                      const QRectF& room, ChartDrawing* out, std::vector<MarkAnchor>* anchors);

}  // namespace reports
