// What report 39 selects from the customer statistics (DRS): rows whose
// total points (DRS05) reach a threshold or lie in a range, marked with the
// run's token in SLM99, and the trips each customer's referrals made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

namespace reports {

struct PointsCriterion {
  enum class Kind { AtLeast, Between, All };
  Kind kind = Kind::AtLeast;
  int64_t low = 0;   // AtLeast: the threshold; Between: the lower end
  int64_t high = 0;  // Between: the upper end (both ends included)
  bool holds(int64_t points) const;
};

// Walks `statistics` in its current order from the top (`progress` hears
// each row's position), then writes `token` into SLM99 of every row the
// criterion holds for, each through the row guard; a row deleted meanwhile
// is left out. Stops at the first row that cannot be written (LockBusy when
// another PC holds it) and answers that Status; *marked counts the rows
// written before.
// REQUIRES: `statistics` open, unfiltered; token drawn for this run.
xb::Status markPointsRows(xb::Table& statistics, const PointsCriterion& criterion,
                          const std::string& token, const std::function<void(uint32_t)>& progress,
                          uint32_t* marked);

// DRS01 (the referrer's number, as stored) -> Σ DRS07 over the rows that
// name it, in one pass over `statistics` (its filter honoured).
xb::Status referralTrips(xb::Table& statistics, std::unordered_map<std::string, int64_t>* trips);

}  // namespace reports
