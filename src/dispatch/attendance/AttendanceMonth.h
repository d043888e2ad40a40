// The month attendance table's own rules: the shown month and its Sundays,
// filling the month with the drivers, the day statuses typed as digits, the
// counts of late and absent days, and the cell and time writes of the
// attendance window. Every write here is a locked edit of one row as the
// lock re-read it, setting only the fields it is about: driver assignment
// and the board write other fields of the same rows meanwhile.
#pragma once

#include <QDate>
#include <QTime>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

namespace attendance {

// "yyyymm" of a year and a month (1..12).
std::string monthText(int year, int month);
// Steps `year`/`month` by `delta` months, across year ends.
void stepMonth(int& year, int& month, int delta);
// The days (1..31) of the month that fall on a Sunday.
std::vector<int> sundays(int year, int month);
// The weekday of `date`, 1 = Sunday .. 7 = Saturday.
int weekdayOf(const QDate& date);
// "일", "월" .. "토" (CP949) of weekday 1..7 (1 = Sunday).
std::string weekdayName(int weekday);
// "D05" for day 5; with `suffix` "D05S", "D05E", ...
std::string dayField(int day, std::string_view suffix = {});
// The day (1..31) of a day-status field name "D01".."D31"; 0 for any other.
int dayOfStatusField(std::string_view field);

// A day status as stored: typed "0" is blank, "1" late "지", "2" absent
// "결" (blanks around it ignored); anything else stays as typed.
std::string normalizedStatus(std::string_view typed);

// Reports `done` of `total` drivers while the month is filled.
using DriverProgress = std::function<void(int done, int total)>;

// Appends to `month` a row for each driver of `drivers` (DRN, walked in
// name order DRN03) whose name has no live row: DRMON01 := DRN01,
// DRMON02 := DRN03, counts 0. Runs under month.lockTable() and re-checks
// each name under it, so two PCs filling a new month at once add each
// driver once. `added` (may be null) receives the rows appended.
// Failure: the engine's error, naming how many drivers were added before
// it (those rows stay); the table lock is always released.
// REQUIRES: both tables open.
xb::Status addMissingDrivers(xb::Table& month, xb::Table& drivers,
                             const DriverProgress& progress = {}, int* added = nullptr);

// Normalises the day statuses of row `recNo` and sets DRMON03 (days "지")
// and DRMON04 (days "결"), in one locked edit of the row re-read under the
// lock. A row deleted meanwhile fails with the engine's NotFound.
xb::Status normalizeAndRecount(xb::Table& month, uint32_t recNo);
// normalizeAndRecount on every live row, in natural order; stops at the
// first failure, naming the row.
xb::Status recountAll(xb::Table& month);

// Sets field `field` (a day status or a check-in/out time) of row `recNo`
// to `value` and nothing else, under the row's lock. A row deleted
// meanwhile is told (NotFound), nothing written.
xb::Status setField(xb::Table& month, uint32_t recNo, std::string_view field,
                    std::string_view value);
// Marks row `recNo` deleted under its lock.
xb::Status deleteRow(xb::Table& month, uint32_t recNo);

// "HH:MM" of `time`, the minute lowered to an even one (the time pads
// offer even minutes only): 08:31 -> "08:30".
std::string evenMinuteTime(const QTime& time);

}  // namespace attendance
