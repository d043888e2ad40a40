// The camera of a turned 3D chart: a box of world units (x across, y up,
// z away from the viewer, the front face at z = 0) turned about its
// vertical centre line, seen from above at an elevation, in perspective,
// and scaled so the whole box fits the room it is drawn in.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector3D>

namespace reports {

class ChartCamera {
 public:
  // `rotation` in degrees: 0 looks at the front face, 90 at the right side,
  // 180 at the back, 270 at the left side. `elevation` in degrees above the
  // horizon (0..90).
  ChartCamera(QVector3D box, double rotation, double elevation, const QRectF& room);

  // Where a world point lands on the screen.
  QPointF project(QVector3D world) const;
  // How far a world point lies from the eye, for drawing the farther first.
  double distance(QVector3D world) const;
  // Whether a face with outward `normal` at `world` turns towards the eye.
  bool faces(QVector3D world, QVector3D normal) const;

  QVector3D box() const { return box_; }

 private:
  // World to the camera's frame (x right, y up, z away from the eye,
  // the box's centre at the origin).
  QVector3D view(QVector3D world) const;

  QVector3D box_;
  double cosR_, sinR_, cosE_, sinE_;
  double eyeDistance_;
  double scale_ = 1;
  QPointF shift_;
};

}  // namespace reports
