// The solids a chart is built of, painted through a projection: boxes and
// prisms (bars, point cubes, arrows), ribbons (lines), slabs (areas) and
// the pie's disc. With a flat projection each is its flat figure.
#pragma once

#include <QColor>
#include <QPolygonF>
#include <vector>

#include "reports/charts/ChartProjection.h"

class QPainter;

namespace reports {

// The prism over a convex front polygon from depth z0 to z1: its seen
// sides (lit top, shaded sides) and then the front face.
void paintPrism(QPainter& painter, const ChartProjection& projection, const QPolygonF& front,
                double z0, double z1, const QColor& colour);
void paintBox(QPainter& painter, const ChartProjection& projection, const QRectF& front, double z0,
              double z1, const QColor& colour);

// A line through `points` (left to right) as a band from z0 to z1, each
// piece lit or shaded by the side it shows; `edged` draws the front edge.
void paintRibbon(QPainter& painter, const ChartProjection& projection, const QPolygonF& points,
                 double z0, double z1, const QColor& colour, bool edged);

// The area between a line through `points` (left to right) and the
// horizontal line at `baseY`, as a slab from z0 to z1.
void paintSlab(QPainter& painter, const ChartProjection& projection, const QPolygonF& points,
               double baseY, double z0, double z1, const QColor& colour);

// An arrow from `from` to `to` with its head, a solid from z0 to z1.
void paintArrow(QPainter& painter, const ChartProjection& projection, QPointF from, QPointF to,
                double z0, double z1, const QColor& colour);

struct PieSlice {
  double start = 0,
         sweep = 0;  // degrees, counter-clockwise from 3 o'clock; sweep < 0 turns clockwise
  QColor colour;
};
// The disc's rim under its front half, then the slices on its top face;
// `scale` < 1 paints a smaller disc on the top face (no rim of its own).
void paintPie(QPainter& painter, const PieDisc& disc, const std::vector<PieSlice>& slices,
              double scale = 1);

QColor litColour(const QColor& colour);
QColor shadedColour(const QColor& colour);

}  // namespace reports
