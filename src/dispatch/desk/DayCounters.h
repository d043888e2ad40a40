// The day counters of DRL.DBF: one live row per date with the waiting,
// driving and cancelled receptions of that date, moved step by step as
// receptions change state and rebuilt from DRD.DBF and DRH.DBF when the
// row is missing or its waiting count fell below zero.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/units/UnitOfWork.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

struct DayCounts {
  int64_t waiting = 0;
  int64_t driving = 0;
  int64_t cancelled = 0;
  int64_t total() const { return waiting + driving + cancelled; }
};

// What one state change does to its date's counts.
struct CounterStep {
  int64_t waiting = 0;
  int64_t driving = 0;
  int64_t cancelled = 0;
};
// A new reception: waiting, or driving when saved with a driver.
CounterStep newReceptionStep(bool driving);
// A waiting reception got a driver.
CounterStep assignStep();
// A cancel (`undo` false) or a restore (`undo` true) of a reception that
// has (`hasDriver`) a driver at that moment.
CounterStep cancelStep(bool hasDriver, bool undo);

// The lock one try of a unit takes on the counters of `date`: the date's
// live row as found before the locks, so that PCs moving other dates, or
// this one in other units, do not wait for each other's whole table; DRL's
// table lock while the date has no row yet (a row made meanwhile is then
// held too) and on the last try.
struct DayRowLock {
  std::string date;
  uint32_t recNo = 0;  // 0: the date had no row
  bool wholeTables = false;
  bool operator==(const DayRowLock&) const = default;
};

// Runs `once` (one try of a unit that moves the counters of `date`) with
// the lock to declare. A recount on another PC may set the date's row
// aside and make a new one between the look and the locks: applyCounterStep()
// then fails that try with nothing written, and it runs again holding the
// new row, the last of three tries with the whole table, like
// data::runPlanned(). Answers the last try's status.
xb::Status runWithDayRow(xb::Table& drl, std::string_view date,
                         const std::function<xb::Status(DayRowLock&)>& once);

// Declares `day` in `unit` (not yet begun).
void declareDayRow(data::UnitOfWork& unit, xb::Table& drl, const DayRowLock& day);

// Adds `step` to the live row of `day.date` inside `unit`; a date without a
// row is left alone (the next display rebuilds it). A live row other than
// the one declared (a recount meanwhile) fails the unit, `day` naming the
// row to declare next.
// REQUIRES: `drl` is DRL.DBF with declareDayRow(`day`) in the begun unit.
xb::Status applyCounterStep(data::UnitOfWork& unit, xb::Table& drl, DayRowLock& day,
                            const CounterStep& step);

// The counts of `date`: the live row, or, when there is none or its waiting
// count is below zero (the old row is then set aside as "9999.99.99"), new
// counts from the date's receptions (`drd`) and closed trips (`drh`) in a
// new row. The look and the append happen under DRL's table lock, so two
// PCs starting a day never make two rows.
// REQUIRES: `drd` and `drh` without a filter; their orders are kept.
xb::Status readDayCounters(xb::Table& drl, xb::Table& drd, xb::Table& drh, std::string_view date,
                           DayCounts* counts);
// The recount ("전체건수 재계산"): sets the date's live row aside, then
// readDayCounters().
xb::Status recountDayCounters(xb::Table& drl, xb::Table& drd, xb::Table& drh, std::string_view date,
                              DayCounts* counts);
