// The 3D look of a chart drawn on a flat surface. The plot is a box: its
// front plane is the flat chart, and a point at depth z (0 front, 1 back)
// is drawn shifted by z times the depth offset. The offset points where the
// page's rotation says (45 degrees up and right while the view is
// orthogonal) and is as long as the depth percent of the largest depth, so
// the front plane stays where it is whatever the depth. A pie is a disc
// tilted by the page's elevation with a rim as thick as the depth.
#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <vector>

#include "reports/charts/ChartModel.h"

namespace reports {

class ChartProjection {
 public:
  ChartProjection() = default;  // flat: no depth
  // `largest` is the offset's length at 100 percent depth; a page out of
  // 3D is flat.
  ChartProjection(const ChartPage& page, double largest);

  QPointF offset() const { return offset_; }    // front to back at the page's depth
  QPointF reserve() const { return reserve_; }  // front to back at 100 percent
  bool flat() const { return offset_.isNull(); }
  QPointF at(QPointF front, double z) const { return front + offset_ * z; }
  QPolygonF at(const QPolygonF& front, double z) const { return front.translated(offset_ * z); }

  // A side face of a prism: the quad between depths z0 and z1 over one
  // edge of its front polygon, and whether it faces up (lit) or sideways
  // and down (shaded).
  struct Face {
    QPolygonF quad;
    bool lit = false;
  };
  // The side faces of the prism over a convex polygon that the viewer
  // sees; with the front polygon drawn last they never need sorting.
  std::vector<Face> visibleSides(const QPolygonF& convex, double z0, double z1) const;
  // The quad over the segment a-b between z0 and z1 (a ribbon's piece).
  QPolygonF band(QPointF a, QPointF b, double z0, double z1) const;
  // Whether the upper side of a band over a-b (a left of b) faces the viewer.
  bool upperSideSeen(QPointF a, QPointF b) const;

 private:
  QPointF offset_, reserve_;
};

// The unit direction in which the depth is drawn (screen axes, y down).
QPointF depthDirection(const ChartPage& page);

// A pie's disc as drawn: the top face is the ellipse around `centre`, the
// rim hangs `rim` below its front half. `rimMost` is the rim at 100 percent
// depth, the room the layout keeps below the disc.
struct PieDisc {
  QPointF centre;
  double rx = 0, ry = 0, rim = 0, rimMost = 0;
  // The top face's edge at `degrees`, counter-clockwise from 3 o'clock.
  QPointF edge(double degrees, double scale = 1) const;
};
// The disc that fits `room`: round when `circled`, else as wide and high as
// the room; tilted, thick, zoomed and scrolled as the page says.
PieDisc pieDisc(const ChartPage& page, const QRectF& room, bool circled);

}  // namespace reports
