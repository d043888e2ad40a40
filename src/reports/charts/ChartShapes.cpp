// Painting the chart's solids.
#include "reports/charts/ChartShapes.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace reports {

namespace {

void fillFace(QPainter& painter, const QPolygonF& polygon, const QColor& colour) {
  // A pen of width 0 is cosmetic: the outline stays one pixel wide whatever the painter's scale.
  painter.setPen(QPen(colour.darker(150), 0));
  painter.setBrush(colour);
  painter.drawPolygon(polygon);
}

// The arc of the disc's edge from `start` sweeping `sweep` degrees.
QPolygonF discArc(const PieDisc& disc, double start, double sweep, double scale, double drop = 0) {
  QPolygonF points;
  // Each step covers at most 3 degrees, so a sweep of 90 gives 30 steps and 31 points. The minimum
  // of 1 keeps a zero sweep from dividing by zero.
  const int steps = std::max(1, int(std::ceil(std::abs(sweep) / 3)));
  for (int i = 0; i <= steps; ++i)
    points << disc.edge(start + sweep * i / steps, scale) + QPointF(0, drop);
  return points;
}

}  // namespace

QColor litColour(const QColor& colour) { return colour.lighter(135); }
QColor shadedColour(const QColor& colour) { return colour.darker(135); }

void paintPrism(QPainter& painter, const ChartProjection& projection, const QPolygonF& front,
                double z0, double z1, const QColor& colour) {
  // The sides go first so that the front face, painted last, covers whatever they share with it.
  for (const ChartProjection::Face& face : projection.visibleSides(front, z0, z1))
    fillFace(painter, face.quad, face.lit ? litColour(colour) : shadedColour(colour));
  fillFace(painter, projection.at(front, z0), colour);
}

void paintBox(QPainter& painter, const ChartProjection& projection, const QRectF& front, double z0,
              double z1, const QColor& colour) {
  // Normalizing lets callers pass a rectangle with negative width or height, such as a bar running
  // the other way from its base.
  paintPrism(painter, projection, QPolygonF(front.normalized()), z0, z1, colour);
}

void paintRibbon(QPainter& painter, const ChartProjection& projection, const QPolygonF& points,
                 double z0, double z1, const QColor& colour, bool edged) {
  if (!projection.flat()) {
    // Pieces further along the depth's side are nearer: paint from the other end.
    const bool forward = projection.offset().x() >= 0;
    // Fewer than two points give no piece. With four points, the backward order takes i as 2, 1,
    // 0.
    for (qsizetype k = 0; k + 1 < points.size(); ++k) {
      const qsizetype i = forward ? k : points.size() - 2 - k;
      const QPointF a = points[i], b = points[i + 1];
      fillFace(painter, projection.band(a, b, z0, z1),
               projection.upperSideSeen(a, b) ? litColour(colour) : shadedColour(colour));
    }
  }
  if (edged || projection.flat()) {
    // In a flat projection this line is the whole figure, so it takes the series colour; in 3D it
    // only outlines the front edge, in a darker shade.
    painter.setPen(QPen(projection.flat() ? colour : colour.darker(150), edged ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(projection.at(points, z0));
  }
}

void paintSlab(QPainter& painter, const ChartProjection& projection, const QPolygonF& points,
               double baseY, double z0, double z1, const QColor& colour) {
  if (points.isEmpty()) return;
  if (!projection.flat()) {
    // Passed without an edge because the front face painted below draws its own outline along the
    // same points.
    paintRibbon(painter, projection, points, z0, z1, colour, false);
    // The end on the depth's side shows; the base shows when seen from below.
    const QPointF end = projection.offset().x() >= 0 ? points.last() : points.first();
    fillFace(painter, projection.band(end, QPointF(end.x(), baseY), z0, z1), shadedColour(colour));
    // Painter y grows downwards, so a positive offset puts the back lower than the front and
    // brings the underside into view.
    if (projection.offset().y() > 0)
      fillFace(painter,
               projection.band({points.first().x(), baseY}, {points.last().x(), baseY}, z0, z1),
               shadedColour(colour));
  }
  // The two corners at baseY close the line into an area. This face comes last, over the inner
  // parts of the top, end and base.
  QPolygonF face = points;
  face.prepend({points.first().x(), baseY});
  face.append({points.last().x(), baseY});
  fillFace(painter, projection.at(face, z0), colour);
}

void paintArrow(QPainter& painter, const ChartProjection& projection, QPointF from, QPointF to,
                double z0, double z1, const QColor& colour) {
  const QPointF along = to - from;
  const double length = std::hypot(along.x(), along.y());
  // Leaves before the division below, which a zero length would break.
  if (length < 1) return;
  const QPointF unit = along / length, across(-unit.y(), unit.x());
  // The head is 12 long at most and never more than half the arrow: a length of 10 splits into 5
  // of shaft and 5 of head.
  const double head = std::min(12.0, length / 2);
  const QPointF neck = to - unit * head;
  const QPolygonF shaft{from + across * 1.5, neck + across * 1.5, neck - across * 1.5,
                        from - across * 1.5};
  const QPolygonF tip{to, neck + across * head / 2, neck - across * head / 2};
  paintPrism(painter, projection, shaft, z0, z1, colour);
  paintPrism(painter, projection, tip, z0, z1, colour);
}

void paintPie(QPainter& painter, const PieDisc& disc, const std::vector<PieSlice>& slices,
              double scale) {
  // Every rim piece is painted before any slice top, so a top is never covered by a neighbour's
  // rim.
  if (scale >= 1 && disc.rim > 0) {
    // The rim shows under the front half of the edge (angles 180..360).
    for (const PieSlice& slice : slices) {
      const QPolygonF edge = discArc(disc, slice.start, slice.sweep, 1);
      QPolygonF run;
      // Closes one unbroken stretch of front edge. A slice can have two: from 270 sweeping 300 it
      // is in front over 270..360, at the back until 180, then in front again to 210. A lone point
      // spans no area and is dropped.
      auto flush = [&] {
        if (run.size() > 1) {
          QPolygonF piece = run;
          // Returns along the same points lowered by the rim's height, which makes the strip a
          // closed polygon.
          for (qsizetype i = run.size() - 1; i >= 0; --i) piece << run[i] + QPointF(0, disc.rim);
          fillFace(painter, piece, shadedColour(slice.colour));
        }
        run.clear();
      };
      for (QPointF p : edge) {
        // The tolerance keeps points at 180 and 360 degrees in the run when rounding puts them
        // just above the centre.
        if (p.y() >= disc.centre.y() - 1e-6)
          run << p;
        else
          flush();
      }
      // An arc that ends in the front half still has its last run open here.
      flush();
    }
  }
  for (const PieSlice& slice : slices) {
    QPolygonF top = discArc(disc, slice.start, slice.sweep, scale);
    // Starting from the centre turns the open arc into a wedge.
    top.prepend(disc.centre);
    fillFace(painter, top, slice.colour);
  }
}

}  // namespace reports
