// The turned chart's perspective camera.
#include "reports/charts/ChartCamera.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace reports {

ChartCamera::ChartCamera(QVector3D box, double rotation, double elevation, const QRectF& room)
    : box_(box) {
  const double r = qDegreesToRadians(rotation);
  const double e = qDegreesToRadians(std::clamp(elevation, 0.0, 90.0));
  cosR_ = std::cos(r), sinR_ = std::sin(r);
  cosE_ = std::cos(e), sinE_ = std::sin(e);
  // A mild perspective: the eye stands back three times the box's size.
  eyeDistance_ = 3 * double(box.length());
  // Fit the box's eight corners into the room, centred.
  double left = std::numeric_limits<double>::max(), top = left;
  double right = std::numeric_limits<double>::lowest(), bottom = right;
  for (int corner = 0; corner < 8; ++corner) {
    const QPointF p = project(QVector3D(corner & 1 ? box.x() : 0, corner & 2 ? box.y() : 0,
                                        corner & 4 ? box.z() : 0));
    left = std::min(left, p.x()), right = std::max(right, p.x());
    top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
  }
  const double width = std::max(right - left, 1e-9), height = std::max(bottom - top, 1e-9);
  scale_ = std::min(room.width() / width, room.height() / height);
  shift_ = room.center() - QPointF(left + right, top + bottom) / 2 * scale_;
}

QVector3D ChartCamera::view(QVector3D world) const {
  const QVector3D v = world - box_ / 2;
  // Turning the scene by the rotation brings its right side (x = box.x)
  // round to the viewer for rotations between 0 and 180.
  const double x = v.x() * cosR_ + v.z() * sinR_;
  const double z = -v.x() * sinR_ + v.z() * cosR_;
  // Seen from above: what lies further back rises on the screen.
  const double y = v.y() * cosE_ + z * sinE_;
  const double depth = -v.y() * sinE_ + z * cosE_;
  return QVector3D(float(x), float(y), float(depth));
}

QPointF ChartCamera::project(QVector3D world) const {
  const QVector3D v = view(world);
  const double k = eyeDistance_ / (eyeDistance_ + double(v.z()));
  return QPointF(double(v.x()) * k, -double(v.y()) * k) * scale_ + shift_;
}

double ChartCamera::distance(QVector3D world) const {
  const QVector3D v = view(world);
  return double((v + QVector3D(0, 0, float(eyeDistance_))).length());
}

bool ChartCamera::faces(QVector3D world, QVector3D normal) const {
  // The eye sits at (0, 0, -eyeDistance) in the camera's frame.
  const QVector3D at = view(world);
  const QVector3D tip = view(world + normal) - at;
  const QVector3D toEye = QVector3D(0, 0, float(-eyeDistance_)) - at;
  return QVector3D::dotProduct(tip, toEye) > 0;
}

}  // namespace reports
