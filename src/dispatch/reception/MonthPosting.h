// Where a reception's trip sits in its driver's month attendance table
// (DRD45) and how one trip is written into a day or taken out of it: the
// rules assignment posts by and cancel and re-assignment take back by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/units/UnitOfWork.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

// DRD45 when the trip was not posted to any month row.
constexpr int64_t kNotPosted = -1;

// DRD45 of a trip posted on `date` ("YYYY.MM.DD"): yyyymmdd.
int64_t postedStamp(std::string_view date);
// The date ("YYYY.MM.DD") a reception's trip was posted to: DRD45's day,
// the reception's own date for 0 (rows from before the day was recorded),
// empty for -1 or a value that is no date.
std::string postedDay(int64_t drd45, std::string_view ownDate);

// The day's trip text DddA: the reception time, a blank in front unless it
// lies strictly between "00:00" and "09:00" (so the small hours follow the
// evening in the day's order), then "from->to".
std::string monthTripText(std::string_view time, std::string_view from, std::string_view to);

// Adds one trip of `amount` to day `date` of the current month row.
// REQUIRES: `month` on the driver's row, its table lock held by `unit`.
xb::Status postMonthTrip(data::UnitOfWork& unit, xb::Table& month, std::string_view date,
                         std::string_view text, int64_t amount);
// Takes one trip of `amount` off day `date` of the current month row; the
// count and the amount never go below 0. Same REQUIRES.
xb::Status takeBackMonthTrip(data::UnitOfWork& unit, xb::Table& month, std::string_view date,
                             int64_t amount);
