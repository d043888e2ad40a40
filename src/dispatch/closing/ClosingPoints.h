// The fare and points a closed trip counts for the customer and the
// referrer, from the desk's point settings: closing adds them, un-closing
// takes the same amounts back.
#pragma once

#include <cstdint>

struct ReceptionSettings;

struct TripPoints {
  int64_t fare = 0;      // the fare as closed (DRH11)
  int64_t points = 0;    // the customer's points
  int64_t referral = 0;  // the referrer's points
};

// The fare closing stores: `receptionFare` (DRD11), rounded to tens of
// thousands, halves up, when the settings ask for it (25,000 -> 30,000).
int64_t closingFare(const ReceptionSettings& s, int64_t receptionFare);

// Points of a trip of `fare` (already as closed): type "1" a fixed count
// per trip (0 when below 1), "2" a percentage in integers, "3" one point per
// so many won (none without a rate), any other type none; referral points
// one per so many won when the referrer earns points.
TripPoints pointsForFare(const ReceptionSettings& s, int64_t fare);
