// Cancelling and restoring a reception.
#include "dispatch/reception/ReceptionCancel.h"

#include <filesystem>

#include "common/xModuleText.h"
#include "data/tables/AttendanceTables.h"
#include "data/units/RowChange.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/MonthPosting.h"
#include "dispatch/reception/ReceptionNumbers.h"
#include "dispatch/reception/ReceptionRules.h"
#include "platform/CodePage.h"

// Marks a reception as cancelled, or turns a cancelled one back into a waiting one, moving the day
// counters in the same unit of work. Both directions declare their locks, begin the unit and only
// then compare the row with what the desk loaded, since another PC may have changed it in the
// meantime. The refusals come before the first update, and a failed step returns before the
// commit. Cancelling also takes the trip off the driver's month row; restoring claims a new number
// and clears the driver.
const char* const kNoReasonMessage = "반드시 취소 사유를 입력해야 접수취소로 처리됩니다.";
const char* const kAlreadyCancelledMessage =
    "다른 PC에서 이미 취소된 접수자료입니다.\r확인 후 다시 작업바랍니다.";
const char* const kNotCancelledMessage =
    "다른 PC에서 이미 복구된 접수자료입니다.\r확인 후 다시 작업바랍니다.";

xb::Status cancelReception(ReceptionTables& t, const LoadedReception& loaded,
                           std::string_view reason) {
  if (TrimStr(reason).empty()) return receptionRefusal(kNoReasonMessage);
  // Which month to open is read before the locks and checked again after.
  if (!t.drd.goTo(loaded.recNo).isOk()) return receptionRefusal(kReceptionGoneMessage);
  const std::string day = postedDay(t.drd.getInt("DRD45"), TrimStr(loaded.date));
  xb::Table month;
  std::error_code ec;
  // A missing or unopenable month table does not stop the cancel; only the month step is skipped.
  // SubStr counts from 1, so "2024.03.05" selects "202403". The error code keeps exists() from
  // throwing.
  const bool hasMonth =
      !day.empty() && std::filesystem::exists(monthTableOf(t.folder, day), ec) &&
      DRMONTableOpen(month, SubStr(day, 1, 4) + SubStr(day, 6, 2), t.folder).isOk();

  return runWithDayRow(t.drl, loaded.date, [&](DayRowLock& dayRow) {
    data::UnitOfWork unit(t.folder);
    unit.lockRow(t.drd, loaded.recNo);
    declareDayRow(unit, t.drl, dayRow);
    // Locks have to be declared before begin(), which is why the month table was opened earlier.
    if (hasMonth) unit.lockTable(month);
    if (xb::Status s = unit.begin(); !s) return s;
    if (!stillLoaded(t.drd, loaded)) return receptionRefusal(kReceptionGoneMessage);
    if (!TrimStr(t.drd.getString("DRD20")).empty())
      return receptionRefusal(kAlreadyCancelledMessage);

    const std::string driver = TrimStr(t.drd.getString("DRD10"));
    const int64_t amount = t.drd.getInt("DRD11") + t.drd.getInt("DRD24");
    // DRD45 is read again under the lock. If the trip has since been posted to another day, the
    // table opened above may be the wrong month, so it is left alone.
    const bool postedHere = postedDay(t.drd.getInt("DRD45"), TrimStr(loaded.date)) == day;
    if (!driver.empty() && hasMonth && postedHere && seekDriverMonthRow(month, driver)) {
      if (xb::Status s = unit.update(month, data::RowChange()
                                                .setText(dayField(day, 'A'), "")
                                                .add(dayField(day, 'C'), -1)
                                                .add(dayField(day, 'D'), -amount));
          !s)
        return s;
    }
    // The reason replaces the remarks held in DRD21. DRD10 and DRD45 keep their values, so a later
    // re-assignment must go by the cancel mark to avoid taking the trip off twice.
    if (xb::Status s = unit.update(t.drd, data::RowChange()
                                              .setText("DRD07", " ")
                                              .setText("DRD16", " ")
                                              .setText("DRD20", "Y")
                                              .setMemo("DRD21", leftTrimmed(reason))
                                              .setText("DRD33", cp949::fromUtf8Lossy("취소자료")));
        !s)
      return s;
    // Whether a driver was set decides which count the reception leaves: driving with one, waiting
    // without.
    if (xb::Status s = applyCounterStep(unit, t.drl, dayRow, cancelStep(!driver.empty(), false));
        !s)
      return s;
    return unit.commit();
  });
}

xb::Status restoreReception(ReceptionTables& t, const LoadedReception& loaded,
                            std::string_view operatingDate, std::string_view nowHHMM,
                            std::string* newNumber) {
  return runWithDayRow(t.drl, loaded.date, [&](DayRowLock& dayRow) {
    data::UnitOfWork unit(t.folder);
    // The whole table is locked, not just the row, so no other PC can take the same number between
    // the search and the write.
    unit.lockTable(t.drd);
    declareDayRow(unit, t.drl, dayRow);
    if (xb::Status s = unit.begin(); !s) return s;
    if (!stillLoaded(t.drd, loaded)) return receptionRefusal(kReceptionGoneMessage);
    if (TrimStr(t.drd.getString("DRD20")).empty()) return receptionRefusal(kNotCancelledMessage);

    std::string proposal, number;
    if (xb::Status s = proposeReceptionNumber(t, operatingDate, true, &proposal); !s) return s;
    if (xb::Status s = claimReceptionNumber(t, operatingDate, proposal, &number, loaded.date); !s)
      return s;
    // The number steps work on the same table and may have moved it, so the row is checked again
    // right before the update that writes it.
    if (!stillLoaded(t.drd, loaded)) return receptionRefusal(kReceptionGoneMessage);
    if (xb::Status s = unit.update(t.drd, data::RowChange()
                                              .setText("DRD30", number)
                                              .setText("DRD15", nowHHMM)
                                              .setText("DRD10", "")
                                              .setText("DRD32", "")
                                              .setText("DRD20", " ")
                                              .setText("DRD33", cp949::fromUtf8Lossy("취소복구")));
        !s)
      return s;
    // The driver has just been cleared, so the reception returns to waiting even if it was
    // cancelled while driving.
    if (xb::Status s = applyCounterStep(unit, t.drl, dayRow, cancelStep(false, true)); !s) return s;
    if (xb::Status s = unit.commit(); !s) return s;
    *newNumber = number;
    // The caller's string is set only after the commit; a failed restore leaves it untouched.
    return xb::Status::ok();
  });
}
