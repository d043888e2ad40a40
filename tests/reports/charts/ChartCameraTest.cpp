// The turned chart's camera and the placing of marks, without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "reports/charts/ChartCamera.h"
#include "reports/charts/ChartMarkPlacement.h"

namespace {

using reports::ChartCamera;

const QVector3D kBox(1, 0.6f, 0.4f);
const QRectF kRoom(20, 30, 600, 400);

// Which of the box's side faces turn to the viewer at each rotation: the
// front until the side comes round, the right side from 0 to 180, the back
// beyond 90, the left side from 180 to 360; from above, always the top.
TEST(ChartCamera, TheFacesSeenFollowTheRotation) {
  struct Case {
    double rotation;
    bool front, right, back, left;
  };
  const QVector3D centre = kBox / 2;
  for (const Case& c : {Case{0, true, false, false, false}, Case{45, true, true, false, false},
                        Case{135, false, true, true, false}, Case{180, false, false, true, false},
                        Case{225, false, false, true, true}, Case{315, true, false, false, true}}) {
    SCOPED_TRACE(c.rotation);
    const ChartCamera camera(kBox, c.rotation, 20, kRoom);
    auto seen = [&](QVector3D normal) {
      return camera.faces(centre + normal * (kBox / 2), normal);
    };
    EXPECT_EQ(seen({0, 0, -1}), c.front);
    EXPECT_EQ(seen({1, 0, 0}), c.right);
    EXPECT_EQ(seen({0, 0, 1}), c.back);
    EXPECT_EQ(seen({-1, 0, 0}), c.left);
    EXPECT_TRUE(seen({0, 1, 0}));
    EXPECT_FALSE(seen({0, -1, 0}));
  }
}

// At every rotation the whole box fills the room and stays inside it; the
// nearer of two equal edges is drawn the longer (perspective).
TEST(ChartCamera, TheTurnedBoxFitsTheRoomInPerspective) {
  for (int rotation = 0; rotation < 360; rotation += 10) {
    SCOPED_TRACE(rotation);
    const ChartCamera camera(kBox, rotation, 20, kRoom);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (int corner = 0; corner < 8; ++corner) {
      const QPointF p = camera.project(QVector3D(corner & 1 ? kBox.x() : 0,
                                                 corner & 2 ? kBox.y() : 0,
                                                 corner & 4 ? kBox.z() : 0));
      EXPECT_TRUE(kRoom.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(p));
      left = std::min(left, p.x()), right = std::max(right, p.x());
      top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
    EXPECT_TRUE(std::abs(right - left - kRoom.width()) < 1e-6 ||
                std::abs(bottom - top - kRoom.height()) < 1e-6);
    // The vertical edges at the front and at the back of the left side.
    auto height = [&](QVector3D foot) {
      return camera.project(foot).y() - camera.project(foot + QVector3D(0, kBox.y(), 0)).y();
    };
    const QVector3D front(0, 0, 0), back(0, 0, kBox.z());
    if (std::abs(camera.distance(front) - camera.distance(back)) < 1e-6) continue;  // side on
    if (camera.distance(front) < camera.distance(back))
      EXPECT_GT(height(front), height(back));
    else
      EXPECT_GT(height(back), height(front));
  }
}

// Marks wanted at nearly one place are spread so that none covers another
// or a label, inside the area; a seed that fails is printed.
TEST(ChartMarkPlacement, CrowdedMarksCoverNothing) {
  const QRectF area(0, 0, 600, 400);
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    std::vector<QRectF> taken{QRectF(0, 380, 600, 20), QRectF(0, 0, 60, 400)};  // labels
    const size_t labels = taken.size();
    for (int i = 0; i < 25; ++i) {
      const QRectF wanted(250 + double(random() % 40), 150 + double(random() % 30),
                          40 + double(random() % 40), 16 + double(random() % 16));
      const QRectF placed = reports::placeMark(wanted, {0, -1}, area, taken);
      EXPECT_TRUE(area.contains(placed)) << "seed " << seed;
      for (const QRectF& t : taken) EXPECT_FALSE(placed.intersects(t)) << "seed " << seed;
      taken.push_back(placed);
    }
    EXPECT_EQ(taken.size(), labels + 25);
  }
  // A free place is taken at once.
  const QRectF alone(100, 100, 40, 20);
  EXPECT_EQ(reports::placeMark(alone, {0, -1}, area, {}), alone);
}

}  // namespace
