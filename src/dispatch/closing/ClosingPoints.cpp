// The point rules of closing and un-closing.
#include "dispatch/closing/ClosingPoints.h"

#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionRules.h"
#include "dispatch/desk/ReceptionSettings.h"

// Settles the fare first and the points after it: pointsForFare takes the fare this returns, so
// rounding also changes the points.
int64_t closingFare(const ReceptionSettings& s, int64_t receptionFare) {
  return s.roundFare ? RoundToMultiple(receptionFare, 10000) : receptionFare;
}

TripPoints pointsForFare(const ReceptionSettings& s, int64_t fare) {
  TripPoints p;
  p.fare = fare;
  if (s.pointType == "1") {
    p.points = s.countPoints >= 1 ? s.countPoints : 0;
  } else if (s.pointType == "2") {
    p.points = s.ratioPoints >= 1 ? percentOf(fare, s.ratioPoints) : 0;
  } else if (s.pointType == "3") {
    // Division drops the remainder: 30,000 won at 7,000 per point gives 4. The test also prevents
    // division by zero.
    p.points = s.wonPerPoint >= 1 ? fare / s.wonPerPoint : 0;
  }
  if (s.referrerPoints && s.referrerWonPerPoint > 0) p.referral = fare / s.referrerWonPerPoint;
  return p;
}
