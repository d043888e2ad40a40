// What the closed-trip archive does to its rows: un-close (the exact
// reversal of closing), delete one, erase a date range. Un-close and delete
// run in one unit of work each, locking the closed trip first and
// re-reading it, so a trip is never un-closed or deleted twice and a crash
// leaves it whole before or after. In the shop ledgers they lock only the
// rows they take the trip's sales back from (the shop's period rows and
// its later ones), found before the locks and again under them, as closing
// does; the ledgers whole only where a period has no row, or on the third
// try when other PCs kept changing those rows.
//
// Un-close takes back exactly what closing posted, as the closed trip
// records it (ClosingRecord.h): the customer's points, trip and amount, the
// referral points of the referrer who got them (his number and
// registration, not whoever holds his number now; when he is gone nothing
// is taken back and a notice says so), the shop's sales when they were posted; no
// counter or ledger row goes below 0. The reopened reception gets back the
// fare it had before rounding and the driver's day its trip was posted to,
// so a later cancel or re-assignment takes the trip off that day with that
// fare. A trip closed before records were kept gets back the fare as stored
// in DRH11 and the points of the current settings. Nothing comes back from
// the statistics for a cancelled trip; the last trip date (DRS06) and the
// card stay as they are.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/desk/ReceptionSettings.h"
#include "dispatch/reception/ReceptionTables.h"
#include "dispatch/closing/ShopLedgers.h"
#include "platform/table/Status.h"

// Un-closes closed trip `recNo` of DRH back into an open reception of its
// own date, number and driver. Fails, writing nothing, when the trip was
// un-closed or deleted meanwhile (kTripGoneMessage) or on an engine error.
// *notices gets counters that stopped at their range.
xb::Status uncloseTrip(ReceptionTables& t, ShopLedgers& l, const ReceptionSettings& s,
                       uint32_t recNo, std::vector<QString>* notices);

// Deletes closed trip `recNo`, taking back from the shop's ledgers what its
// closing posted there (nothing when it posted nothing); the customer's
// statistics stay. Fails like uncloseTrip.
xb::Status deleteClosedTrip(ReceptionTables& t, ShopLedgers& l, uint32_t recNo);

// The erase's dates: both valid "YYYY.MM.DD" and from <= to, else a Korean
// refusal (a blank start would delete every trip up to the end).
xb::Status checkEraseRange(std::string_view from, std::string_view to);

struct EraseCounts {
  uint32_t trips = 0, cards = 0, statistics = 0;
};

// Deletes every closed trip dated from..to and, with `customers`, the cards
// and statistics rows of the customers whose last trip (DRS06) lies in the
// range. The shop ledgers are left alone (the recalculation rebuilds them).
// Each row is deleted under its lock; a run stopped half-way leaves the rest
// for a second run, and *done says how far it got.
xb::Status eraseClosedTrips(ReceptionTables& t, std::string_view from, std::string_view to,
                            bool customers, EraseCounts* done);

extern const char* const kTripGoneMessage;
// The un-close's notice when the referrer who got the trip's referral
// points is no longer there: nothing is taken from whoever holds his number.
extern const char* const kReferrerGoneNotice;
extern const char* const kBadEraseRangeMessage;
