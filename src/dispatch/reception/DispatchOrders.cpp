// The order mark and the priority dispatch's reception.
#include "dispatch/reception/DispatchOrders.h"

#include "common/xModuleText.h"
#include "data/units/RowChange.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/MonthPosting.h"
#include "dispatch/reception/ReceptionNumbers.h"
#include "platform/CodePage.h"

// Marks a sent order or appends a priority reception, each inside runWithDayRow so the row and its
// day's counters change in one unit of work. Locks are declared before begin, and the rows that
// decide the outcome are read only after it, when they can no longer move. An early return leaves
// without a commit, and the output values are set only after a successful one.
xb::Status markOrderSent(ReceptionTables& t, const LoadedReception& loaded, bool* restored) {
  *restored = false;
  return runWithDayRow(t.drl, loaded.date, [&](DayRowLock& dayRow) {
    data::UnitOfWork unit(t.folder);
    unit.lockRow(t.drd, loaded.recNo);
    declareDayRow(unit, t.drl, dayRow);
    if (xb::Status s = unit.begin(); !s) return s;
    if (!stillLoaded(t.drd, loaded)) return receptionRefusal(kReceptionGoneMessage);
    // Another PC was faster. Committing without changes ends the unit with ok, and *restored stays
    // false.
    if (!TrimStr(t.drd.getString("DRD32")).empty()) return unit.commit();
    // Read before the update, which blanks DRD20; the counter step and *restored both depend on
    // the old value.
    const bool cancelled = !TrimStr(t.drd.getString("DRD20")).empty();
    data::RowChange row;
    row.setText("DRD32", cp949::fromUtf8Lossy("◈"));
    if (cancelled) row.setText("DRD20", "").setText("DRD33", cp949::fromUtf8Lossy("취소복구"));
    if (xb::Status s = unit.update(t.drd, row); !s) return s;
    if (cancelled) {
      if (xb::Status s = applyCounterStep(unit, t.drl, dayRow, cancelStep(true, true)); !s)
        return s;
    }
    if (xb::Status s = unit.commit(); !s) return s;
    *restored = cancelled;
    return xb::Status::ok();
  });
}

xb::Status appendPriorityReception(ReceptionTables& t, xb::Table& drn, const PriorityReception& r,
                                   std::string_view date, std::string_view now,
                                   std::string* number) {
  return runWithDayRow(t.drl, date, [&](DayRowLock& dayRow) {
    data::UnitOfWork unit(t.folder);
    // The whole table is locked, not a row: the row does not exist yet, and two PCs must not claim
    // the same number.
    unit.lockTable(t.drd);
    declareDayRow(unit, t.drl, dayRow);
    unit.lockTable(drn);
    if (xb::Status s = unit.begin(); !s) return s;
    std::string claimed;
    if (xb::Status s = claimReceptionNumber(t, date, "", &claimed); !s) return s;

    drn.setOrder("DRN01");
    // A blank or unknown number only skips the stamp; the reception is appended all the same.
    if (!TrimStr(r.driverNumber).empty() &&
        drn.seek(PadLeft(TrimStr(r.driverNumber), 10, ' '), false).isOk() && drn.found()) {
      if (xb::Status s =
              unit.update(drn, data::RowChange().setText("DRN21", date).setText("DRN22", now));
          !s)
        return s;
    }
    data::RowChange row;
    row.setText("DRD04", date)
        .setText("DRD30", claimed)
        .setText("DRD05", now)
        .setText("DRD15", now)
        .setText("DRD10", r.driver)
        .setText("DRD12", r.telephone)
        .setMemo("DRD21", cp949::fromUtf8Lossy("우선배차"))
        .setText("DRD31", r.telephone)
        .setText("DRD33", r.operatorName)
        .setInt("DRD45", kNotPosted);
    if (r.source == "DRM") {
      row.setText("DRD01", r.code)
          .setText("DRD22", r.member)
          .setText("DRD02", r.name)
          .setText("DRD03", r.vehicle)
          .setText("DRD08", r.destination)
          .setText("DRM02", r.destinationDetail);
    } else {
      // Also reached with an empty source; when no shop was found, DRD13 is blank and DRD23 is 0.
      row.setText("DRD13", r.shopName).setText("DRD13C", r.code).setInt("DRD23", r.shopPay);
    }
    if (r.sent) row.setText("DRD32", cp949::fromUtf8Lossy("◈"));
    if (r.points > 0) row.setInt("DRD43", r.points);
    if (xb::Status s = unit.append(t.drd, row); !s) return s;
    // The row starts with a driver, so it is counted as driving at once, without a later
    // assignment step.
    if (xb::Status s = applyCounterStep(unit, t.drl, dayRow, newReceptionStep(true)); !s) return s;
    if (xb::Status s = unit.commit(); !s) return s;
    *number = TrimStr(claimed);
    return xb::Status::ok();
  });
}
