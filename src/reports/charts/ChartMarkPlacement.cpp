// Placing chart marks clear of each other and of the labels.
#include "reports/charts/ChartMarkPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reports {

namespace {

// Keeps `rect` inside `area` where it fits.
QRectF inside(QRectF rect, const QRectF& area) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. A rect larger than the area therefore starts at its left or top edge and sticks out
  // at the other side.
  rect.moveLeft(
      std::clamp(rect.left(), area.left(), std::max(area.left(), area.right() - rect.width())));
  rect.moveTop(
      std::clamp(rect.top(), area.top(), std::max(area.top(), area.bottom() - rect.height())));
  return rect;
}

// Sums the overlap with each taken rect, so a spot under two of them counts twice. Rects that
// merely touch add nothing.
double covered(const QRectF& rect, const std::vector<QRectF>& taken) {
  double sum = 0;
  for (const QRectF& t : taken) {
    const QRectF common = rect.intersected(t);
    if (!common.isEmpty()) sum += common.width() * common.height();
  }
  return sum;
}

}  // namespace

QRectF placeMark(const QRectF& wanted, QPointF away, const QRectF& area,
                 const std::vector<QRectF>& taken) {
  if (away.isNull()) away = {0, -1};
  const double length = std::hypot(away.x(), away.y());
  // Unit vectors: along the wanted direction, and a quarter turn from it.
  const QPointF along = away / length, aside(-along.y(), along.x());
  const bool upright = std::abs(along.y()) >= std::abs(along.x());
  // Half the mark's size plus one pixel: a mark 20 high moves in steps of 11, so two steps clear
  // its old place.
  const double step = (upright ? wanted.height() : wanted.width()) / 2 + 1;
  const double sideStep = (upright ? wanted.width() : wanted.height()) * 0.6;
  const double reach = (upright ? area.height() : area.width()) / step + 1;
  struct Candidate {
    double cost;
    QRectF rect;
  };
  std::vector<Candidate> candidates;
  for (int k = 0; k <= int(reach); ++k) {
    for (int back = 0; back < (k == 0 ? 1 : 2); ++back) {
      for (int s : {0, 1, -1, 2, -2, 3, -3, 4, -4, 6, -6, 8, -8}) {
        const QPointF shift = along * (back ? -k : k) * step + aside * (s * sideStep);
        // Back past the wanted place and sideways cost more than onwards.
        const double cost = k * (back ? 1.5 : 1.0) + std::abs(s) * 1.2;
        candidates.push_back({cost, inside(wanted.translated(shift), area)});
      }
    }
  }
  // Failing those, any place of the area, the nearest first.
  const double across = wanted.width() / 3 + 1, down = wanted.height() / 2 + 1;
  for (double y = area.top(); y + wanted.height() <= area.bottom(); y += down) {
    for (double x = area.left(); x + wanted.width() <= area.right(); x += across) {
      const QPointF shift = QPointF(x, y) - wanted.topLeft();
      // The 1000 ranks these grid places behind the directed ones at ordinary chart sizes.
      candidates.push_back({1000 + std::hypot(shift.x(), shift.y()) / step,
                            QRectF(QPointF(x, y), wanted.size())});
    }
  }
  // Stable, so equal costs keep the order in which they were added.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
  QRectF best = candidates.front().rect;
  double least = std::numeric_limits<double>::max();
  for (const Candidate& c : candidates) {
    const double cover = covered(c.rect, taken);
    if (cover == 0) return c.rect;
    // Strictly less, so among equally covered places the cheapest stays.
    if (cover < least) least = cover, best = c.rect;
  }
  return best;
}

}  // namespace reports
