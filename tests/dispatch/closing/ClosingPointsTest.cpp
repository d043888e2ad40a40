// The fare and points a closed trip counts, over the point settings.
#include <gtest/gtest.h>

#include "dispatch/closing/ClosingPoints.h"
#include "dispatch/desk/ReceptionSettings.h"

namespace {

struct PointCase {
  const char* type;
  int count, ratio, wonPerPoint;
  bool referrer;
  int referrerWon;
  bool round;
  int64_t receptionFare;
  TripPoints want;
};

class ClosingPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(ClosingPoints, FareAndPointsFollowTheSettings) {
  const PointCase& c = GetParam();
  ReceptionSettings s;
  s.pointType = c.type;
  s.countPoints = c.count;
  s.ratioPoints = c.ratio;
  s.wonPerPoint = c.wonPerPoint;
  s.referrerPoints = c.referrer;
  s.referrerWonPerPoint = c.referrerWon;
  s.roundFare = c.round;
  const int64_t fare = closingFare(s, c.receptionFare);
  const TripPoints p = pointsForFare(s, fare);
  EXPECT_EQ(p.fare, c.want.fare);
  EXPECT_EQ(p.points, c.want.points);
  EXPECT_EQ(p.referral, c.want.referral);
}

INSTANTIATE_TEST_SUITE_P(Table, ClosingPoints,
                         ::testing::Values(
                             // type "1": a fixed count, none below 1
                             PointCase{"1", 3, 5, 0, false, 0, false, 25000, {25000, 3, 0}},
                             PointCase{"1", 0, 5, 0, false, 0, false, 25000, {25000, 0, 0}},
                             PointCase{"1", -2, 5, 0, false, 0, false, 25000, {25000, 0, 0}},
                             // type "2": a percentage in integers; rounding first when asked
                             PointCase{"2", 1, 5, 0, false, 0, false, 25000, {25000, 1250, 0}},
                             PointCase{"2", 1, 5, 0, false, 0, true, 25000, {30000, 1500, 0}},
                             PointCase{"2", 1, 5, 0, false, 0, true, 24999, {20000, 1000, 0}},
                             PointCase{"2", 1, 30, 0, false, 0, false, 410, {410, 123, 0}},
                             PointCase{"2", 1, 0, 0, false, 0, false, 25000, {25000, 0, 0}},
                             // type "3": per so many won; no rate, no division
                             PointCase{"3", 1, 5, 1000, false, 0, false, 25500, {25500, 25, 0}},
                             PointCase{"3", 1, 5, 0, false, 0, false, 25500, {25500, 0, 0}},
                             // any other type: none
                             PointCase{"9", 1, 5, 1000, false, 0, false, 25000, {25000, 0, 0}},
                             // referral points only when the referrer earns and a rate is set
                             PointCase{"1", 1, 5, 0, true, 1000, false, 25000, {25000, 1, 25}},
                             PointCase{"1", 1, 5, 0, true, 0, false, 25000, {25000, 1, 0}},
                             PointCase{"1", 1, 5, 0, false, 1000, false, 25000, {25000, 1, 0}},
                             PointCase{"1", 1, 5, 0, true, 1000, true, 25000, {30000, 1, 30}}));

}  // namespace
