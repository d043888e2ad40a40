// The information cards of a caller, as the caller-ID log stores them in
// MEMO and the log window shows them: CP949 text, lines ended by CR.
#pragma once

#include <cstdint>
#include <string>

namespace xb {
class Table;
}

// A customer's statistics as they stood before the call (zero and an empty
// date when the customer has no statistics row).
struct CustomerCallStats {
  int64_t trips = 0;     // DRS07
  int64_t amount = 0;    // DRS08
  int64_t points = 0;    // DRS03
  std::string lastTrip;  // DRS06
};

// The card of the partner shop on the current row of `slc`.
std::string shopCardText(const xb::Table& slc);
// The card of the customer on the current row of `drm`. The name keeps its
// trailing blanks: the log window cuts it out of the first line.
std::string customerCardText(const xb::Table& drm, const CustomerCallStats& stats);
// The customer's usual departure: DRD06 without trailing blanks, a blank,
// and DRM01 trimmed.
std::string customerDepartureText(const xb::Table& drm);
