// Rebuilding the three shop ledgers from the closed trips (Alt+F12 on the
// desk). The sums are taken in memory and each ledger row written once, to
// the values posting every trip one by one onto zeroed rows would give:
// every existing row gets its period's sales (0 when no trip counts),
// PL07 := 0, and the chain of PL04/PL06 in PL02 order; missing periods get a
// row named after the first trip that counts for them. No row is deleted.
//
// The three ledgers stay table-locked for the whole run, so no close posts
// into them half-way. A run stopped half-way is mended by running it again.
#pragma once

#include <cstdint>
#include <functional>

#include "dispatch/closing/ShopLedgers.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

struct RecalcCounts {
  uint32_t trips = 0;    // closed trips that counted
  uint32_t written = 0;  // ledger rows changed or added
};

// `drh` is the closed-trip table; trips count with a shop number, no cancel
// mark and fare + extra above 0. `progress` (may be empty) hears how many of
// the shop trips without a cancel mark were read so far, and of how many:
// first (0, total), at the end (total, total). Fails with LockBusy when a ledger stays
// locked past the time-out (nothing written), or the engine's error.
xb::Status recalculateShopLedgers(
    ShopLedgers& l, xb::Table& drh, RecalcCounts* counts,
    const std::function<void(uint32_t done, uint32_t total)>& progress = {});
