// The oblique projection of the chart box and the pie's tilted disc.
#include "reports/charts/ChartProjection.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace reports {

namespace {
double dotProduct(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
}  // namespace

QPointF depthDirection(const ChartPage& page) {
  const double a = qDegreesToRadians(page.orthogonal ? 45.0 : double(page.rotation));
  return {std::cos(a), -std::sin(a)};
}

ChartProjection::ChartProjection(const ChartPage& page, double largest) {
  if (!page.threeD) return;
  reserve_ = depthDirection(page) * largest;
  offset_ = reserve_ * (std::clamp(page.depth, 0, 100) / 100.0);
}

std::vector<ChartProjection::Face> ChartProjection::visibleSides(const QPolygonF& convex, double z0,
                                                                 double z1) const {
  std::vector<Face> faces;
  if (flat() || convex.size() < 3 || z1 <= z0) return faces;
  QPointF centre;
  for (QPointF p : convex) centre += p;
  centre /= convex.size();
  for (qsizetype i = 0; i < convex.size(); ++i) {
    const QPointF a = convex[i], b = convex[(i + 1) % convex.size()];
    QPointF normal(b.y() - a.y(), a.x() - b.x());
    if (dotProduct(normal, centre - a) > 0) normal = -normal;  // outward
    if (dotProduct(normal, offset_) <= 1e-9) continue;
    faces.push_back({band(a, b, z0, z1), normal.y() < -std::abs(normal.x()) * 0.2});
  }
  return faces;
}

QPolygonF ChartProjection::band(QPointF a, QPointF b, double z0, double z1) const {
  return QPolygonF{at(a, z0), at(b, z0), at(b, z1), at(a, z1)};
}

bool ChartProjection::upperSideSeen(QPointF a, QPointF b) const {
  // The upper side's normal is the segment turned to point up the screen.
  QPointF up(b.y() - a.y(), a.x() - b.x());
  if (up.y() > 0) up = -up;
  return dotProduct(up, offset_) > 0;
}

QPointF PieDisc::edge(double degrees, double scale) const {
  const double a = qDegreesToRadians(degrees);
  return {centre.x() + rx * scale * std::cos(a), centre.y() - ry * scale * std::sin(a)};
}

PieDisc pieDisc(const ChartPage& page, const QRectF& room, bool circled) {
  // Seen from `elevation` degrees above its plane, a disc of radius r is an
  // ellipse r wide and r * sin(elevation) high with a rim of its thickness
  // times cos(elevation) under it.
  const double e =
      qDegreesToRadians(page.threeD ? double(std::clamp(page.elevation, 0, 90)) : 90.0);
  const double squash = std::max(std::sin(e), 0.1);
  const double thickness = page.threeD ? 0.3 * std::cos(e) : 0;  // in radii at 100 percent
  double rx = room.width() / 2, r = room.height() / (2 * squash + thickness);
  // The disc's height and rim never exceed a round disc's: seen from low,
  // a pie is a thin ellipse on a thin rim, not a drum as tall as the room.
  r = std::min(r, rx);
  if (circled) rx = r;
  PieDisc disc;
  disc.rx = rx * page.zoom;
  disc.ry = r * squash * page.zoom;
  disc.rimMost = r * thickness * page.zoom;
  disc.rim = disc.rimMost * std::clamp(page.depth, 0, 100) / 100.0;
  // Upright in the middle of the room when it is not filled.
  const double top = room.top() + (room.height() - r * (2 * squash + thickness)) / 2;
  disc.centre = {room.center().x() - page.shiftH / 100 * room.width(),
                 top + r * squash + page.shiftV / 100 * room.height()};
  return disc;
}

}  // namespace reports
