// Moving, reading and rebuilding the day counters.
#include "dispatch/desk/DayCounters.h"

#include <string>

#include "common/TableLock.h"
#include "common/xModuleText.h"
#include "data/units/PlannedLocks.h"
#include "data/units/RowChange.h"
#include "platform/table/RowEdit.h"

namespace {

// Keeps a date's waiting, driving and cancelled counts in one DRL row. A change of state becomes a
// signed step that applyCounterStep() adds inside the caller's unit: runWithDayRow() looks the row
// up, declareDayRow() locks it, and a row exchanged in between leads to another try. Reading and
// recounting share readOrRebuild(), which answers from the row or counts DRH and DRD again under
// the table lock. This text replaces the date of a row taken out of use, so a seek for a real date
// no longer meets it.
const char* const kSetAside = "9999.99.99";

// Leaves `drl` in DRL01 order. An ok status only means that the seek ran, so callers still have to
// ask found().
xb::Status seekDay(xb::Table& drl, std::string_view date) {
  if (!drl.setOrder("DRL01"))
    return xb::Status::error(xb::StatusCode::NotFound, "일자별 건수 색인이 없습니다. (DRL.DBF)");
  return drl.seek(date, false);
}

// Counts the rows of `date` in tag `tag` of `t` by their cancel mark and
// driver fields. The cursor's order is kept.
xb::Status countDay(xb::Table& t, const char* tag, const char* cancelField, const char* driverField,
                    std::string_view date, DayCounts* counts) {
  const int order = t.order();
  if (!t.setOrder(tag))
    return xb::Status::error(xb::StatusCode::NotFound, QString("색인(%1)이 없습니다.").arg(tag));
  // The tag's name serves as the field name too. The seek lands on the first row of the date and
  // the walk ends at the first key with another beginning; only date.size() characters are
  // compared, so a key that goes on after the date still counts.
  xb::Status s = t.seek(date, false);
  for (; s && t.found() && !t.eof() && t.getString(tag).compare(0, date.size(), date) == 0;
       s = t.skip()) {
    // The cancel mark is tested before the driver, so a cancelled trip with a driver counts once,
    // as cancelled, and total() equals the number of rows.
    if (!TrimStr(t.getString(cancelField)).empty())
      ++counts->cancelled;
    else if (!TrimStr(t.getString(driverField)).empty())
      ++counts->driving;
    else
      ++counts->waiting;
  }
  // A failed skip ends the loop instead of returning, so the caller's order is put back on that
  // path as well.
  t.setOrder(order);
  return s;
}

// Both tables add into the same local counts, and `*counts` is written only after the commit, so a
// failure leaves the caller's values as they were.
xb::Status rebuild(xb::Table& drl, xb::Table& drd, xb::Table& drh, std::string_view date,
                   DayCounts* counts) {
  DayCounts c;
  if (xb::Status s = countDay(drh, "DRH04", "DRH20", "DRH10", date, &c); !s) return s;
  if (xb::Status s = countDay(drd, "DRD04", "DRD20", "DRD10", date, &c); !s) return s;
  xb::RowEdit row = xb::RowEdit::append(drl);
  if (!row.ok()) return row.status();
  data::RowChange change;
  change.setText("DRL01", date);
  // A date without any rows gets a DRL row in which only the date is set.
  if (c.total() > 0)
    change.setInt("DRL02", c.waiting).setInt("DRL03", c.driving).setInt("DRL04", c.cancelled);
  if (xb::Status s = change.applyValues(drl); !s) return s;
  if (xb::Status s = row.commit(); !s) return s;
  *counts = c;
  return xb::Status::ok();
}

xb::Status setAside(xb::Table& drl) {
  xb::RowEdit row(drl);
  if (!row.ok()) return row.status();
  if (xb::Status s = drl.setString("DRL01", kSetAside); !s) return s;
  return row.commit();
}

}  // namespace

CounterStep newReceptionStep(bool driving) {
  return driving ? CounterStep{0, 1, 0} : CounterStep{1, 0, 0};
}

CounterStep assignStep() { return {-1, 1, 0}; }

// Cancelling with a driver gives {0, -1, 1} and restoring it {0, 1, -1}; without a driver the
// waiting count moves instead. The steps cancel out only if `hasDriver` is the same both times.
CounterStep cancelStep(bool hasDriver, bool undo) {
  const int64_t sign = undo ? -1 : 1;
  return hasDriver ? CounterStep{0, -sign, sign} : CounterStep{-sign, 0, sign};
}

xb::Status runWithDayRow(xb::Table& drl, std::string_view date,
                         const std::function<xb::Status(DayRowLock&)>& once) {
  DayRowLock first{std::string(date)};
  // A failed or empty look leaves recNo at 0, which declareDayRow() turns into the table lock.
  if (seekDay(drl, date) && drl.found()) first.recNo = drl.recNo();
  return data::runPlanned(first, [&](const DayRowLock& plan, DayRowLock* found) {
    *found = plan;
    const xb::Status s = once(*found);
    // When `once` has changed the plan, its error is answered as ok: the differing `found` is then
    // what asks data::runPlanned() for another try, and the LockBusy does not end the run.
    return *found == plan ? s : xb::Status::ok();
  });
}

void declareDayRow(data::UnitOfWork& unit, xb::Table& drl, const DayRowLock& day) {
  if (day.wholeTables || day.recNo == 0) {
    unit.lockTable(drl);
  } else {
    unit.lockRow(drl, day.recNo);
  }
}

xb::Status applyCounterStep(data::UnitOfWork& unit, xb::Table& drl, DayRowLock& day,
                            const CounterStep& step) {
  // Looks the date up again, because the row found before the locks may have been set aside since.
  if (xb::Status s = seekDay(drl, day.date); !s) return s;
  if (!drl.found()) return xb::Status::ok();
  // If row 12 was declared and the date now stands in row 57, `day` takes 57 and the try fails
  // before any update. Under the table lock (recNo 0 or wholeTables) whichever row is found is
  // covered, so the test is skipped.
  if (!day.wholeTables && day.recNo != 0 && drl.recNo() != day.recNo) {
    day.recNo = drl.recNo();
    return xb::Status::error(xb::StatusCode::LockBusy,
                             "일자별 건수가 다른 PC에서 다시 계산되었습니다. (DRL.DBF)");
  }
  return unit.update(drl, data::RowChange()
                              .add("DRL02", step.waiting)
                              .add("DRL03", step.driving)
                              .add("DRL04", step.cancelled));
}

namespace {

// The live row's counts, or new ones when `force`, when there is no row or
// its waiting count is below zero.
xb::Status readOrRebuild(xb::Table& drl, xb::Table& drd, xb::Table& drh, std::string_view date,
                         bool force, DayCounts* counts) {
  TableLock lock(drl);
  if (!lock.status()) return lock.status();
  if (xb::Status s = seekDay(drl, date); !s) return s;
  if (drl.found() && !force && drl.getInt("DRL02") >= 0) {
    *counts = {drl.getInt("DRL02"), drl.getInt("DRL03"), drl.getInt("DRL04")};
    return xb::Status::ok();
  }
  // The old row must give up the date before rebuild() appends, or two rows would carry it.
  if (drl.found()) {
    if (xb::Status s = setAside(drl); !s) return s;
  }
  return rebuild(drl, drd, drh, date, counts);
}

}  // namespace

xb::Status readDayCounters(xb::Table& drl, xb::Table& drd, xb::Table& drh, std::string_view date,
                           DayCounts* counts) {
  return readOrRebuild(drl, drd, drh, date, false, counts);
}

xb::Status recountDayCounters(xb::Table& drl, xb::Table& drd, xb::Table& drh, std::string_view date,
                              DayCounts* counts) {
  return readOrRebuild(drl, drd, drh, date, true, counts);
}
