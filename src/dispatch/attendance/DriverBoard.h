// The live driver board's rules over one day of the month attendance
// table: which drivers it lists, the state a driver is set to from its
// menu, and the recount of a day's trips and amounts from the receptions.
// Each write is a locked edit of one month row, found by the driver's
// whole name; a driver without a row is left alone, silently.
#pragma once

#include <QTime>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

namespace board {

// The board's filter for day `dd` ("05"): every driver not absent ("결").
std::string dayFilter(std::string_view dd);

// "HH:MM" of `time` as the activity field holds it: a leading blank at
// 00:00 and from 09:00 on, so that in the day tag the small hours sort after
// the evening ("02:10" after " 21:05").
std::string activityTime(const QTime& time);

enum class DriverState { Waiting, Driving, Returned };

// Sets the day's state field of driver `name` on `month`; Waiting also sets
// the day's activity to activityTime(now). A driver without a row: ok,
// nothing written.
xb::Status setDriverState(xb::Table& month, std::string_view name, std::string_view dd,
                          DriverState state, const QTime& now);

// Sets the day's trips and amount of driver `name` (StoreDriverDayTotals).
// A driver without a row: ok, nothing written. A value wider than its
// field fails before anything is written.
xb::Status storeDriverDayTotals(xb::Table& month, std::string_view name, std::string_view dd,
                                int64_t count, int64_t amount);

// Recounts, from the receptions of `date` ("YYYY.MM.DD") that have a
// driver, each such driver's trips (receptions not cancelled) and amount
// (fare DRD11 plus extra fare DRD24) into day dd = date's day of `month`.
// Drivers without a reception that day keep their values. `drd`'s order
// and filter are its own while it runs and are cleared after. Stops at the
// first failure, naming how many drivers were stored.
xb::Status recountDay(xb::Table& drd, xb::Table& month, std::string_view date);

}  // namespace board
