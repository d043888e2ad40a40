// The day counters of DRL.DBF: one live row per date with the waiting,
// driving and cancelled receptions of that date, moved step by step as
// receptions change state and rebuilt from DRD.DBF and DRH.DBF when the
// row is missing or its waiting count fell below zero.
#pragma once

#include <cstdint>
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

// Declares in `unit` (not yet begun) the lock applyCounterStep() needs for
// `date`: the date's live row, so that PCs moving other dates, or this one
// in other units, do not wait for each other's whole table; the whole
// table while the date has no row yet (a row made meanwhile is then held
// too).
void declareDayRow(data::UnitOfWork& unit, xb::Table& drl, std::string_view date);

// Adds `step` to the live row of `date` inside `unit`; a date without a row
// is left alone (the next display rebuilds it). A row set aside and made
// again since declareDayRow() fails the unit (nothing is written).
// REQUIRES: `drl` is DRL.DBF with declareDayRow() in the begun unit.
xb::Status applyCounterStep(data::UnitOfWork& unit, xb::Table& drl, std::string_view date,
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
