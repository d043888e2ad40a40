// The assignment's writes in one unit of work.
#include "dispatch/reception/DriverAssignment.h"

#include <filesystem>
#include <memory>

#include "common/xModuleText.h"
#include "data/tables/AttendanceTables.h"
#include "data/units/RowChange.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/MonthPosting.h"
#include "dispatch/reception/ReceptionRules.h"
#include "platform/CodePage.h"

// Assigns a driver to a reception and keeps the driver table, the day counters and the month
// tables in step with it. assignmentStartOf records the row as the user saw it; assignDriver opens
// the months from that, takes the locks, checks that nothing moved and then writes everything in
// one unit. The old driver's stamp and month amount are removed before the new driver's are set,
// an order that matters when both are the same person.
const char* const kNoReceptionToAssignMessage =
    "드라이버를 지정할 접수자료가 없습니다.\r확인 후 다시 작업바랍니다.";
const char* const kAssignmentChangedMessage =
    "다른 PC에서 드라이버 또는 취소 여부가 바뀐 접수자료입니다.\r"
    "확인 후 다시 작업바랍니다.";

namespace {

// Positions count from 1, and the character between year and month is skipped: "2024-03-15" gives
// "202403".
std::string monthOfDate(std::string_view date) { return SubStr(date, 1, 4) + SubStr(date, 6, 2); }

// The month table of `date` when its file exists (`create`: made from the
// template when missing); nullptr when there is none.
std::unique_ptr<xb::Table> openMonthTable(const std::filesystem::path& folder,
                                          std::string_view date, bool create) {
  std::error_code ec;
  if (!create && !std::filesystem::exists(monthTableOf(folder, date), ec)) return nullptr;
  auto month = std::make_unique<xb::Table>();
  // A table that cannot be opened is treated like a missing one, so the caller goes on without a
  // month posting.
  if (!DRMONTableOpen(*month, monthOfDate(date), folder).isOk()) return nullptr;
  return month;
}

bool seekDriverByNumber(xb::Table& drn, std::string_view number) {
  drn.setOrder("DRN01");
  // Numbers are padded on the left and names below on the right, each for its own order. A blank
  // value is refused before the seek, so it cannot match a blank key.
  return !TrimStr(number).empty() && drn.seek(PadLeft(TrimStr(number), 10, ' '), false).isOk() &&
         drn.found();
}

bool seekDriverByName(xb::Table& drn, std::string_view name) {
  drn.setOrder("DRN03");
  return !TrimStr(name).empty() && drn.seek(FitRight(TrimStr(name), 10, ' '), false).isOk() &&
         drn.found();
}

}  // namespace

AssignmentStart assignmentStartOf(const xb::Table& drd) {
  AssignmentStart start;
  start.loaded = {drd.recNo(), drd.getString("DRD04"), drd.getString("DRD30")};
  start.driver = TrimStr(drd.getString("DRD10"));
  start.cancelled = !TrimStr(drd.getString("DRD20")).empty();
  return start;
}

int64_t assignmentDeposit(const ReceptionSettings& s, int64_t fare, int64_t percent,
                          int64_t current) {
  // Only the first character of the type counts. Without type 4 or a fare above 0, the deposit
  // already on the row is kept.
  if (s.depositType.empty() || s.depositType[0] != '4' || fare <= 0) return current;
  const int64_t deposit = percentOf(fare, percent);
  // A fare of 15000 at 25 percent gives 3750, or 3000 when truncation is on.
  return s.truncateDeposit ? TruncToMultiple(deposit, 1000) : deposit;
}

xb::Status assignDriver(ReceptionTables& t, xb::Table& drn, const ReceptionSettings& s,
                        const AssignmentStart& start, const PickedDriver& picked,
                        std::string_view operatingDate, std::string_view now,
                        AssignmentOutcome* out) {
  *out = {};
  const std::string driver = TrimStr(picked.name);
  if (driver.empty()) return xb::Status::ok();
  if (!t.drd.goTo(start.loaded.recNo).isOk() || t.drd.eof() || t.drd.deleted())
    return receptionRefusal(kReceptionGoneMessage);
  const std::string date = TrimStr(start.loaded.date);

  // The months are chosen before the locks; what they decide is checked
  // again under the reception's lock (DRD45 and the driver must not move).
  const int64_t drd45 = t.drd.getInt("DRD45");
  // Empty when there is nothing to take back: no earlier driver, or a cancelled row.
  const std::string oldDay =
      start.driver.empty() || start.cancelled ? std::string() : postedDay(drd45, date);
  // A trip is posted only if its reception falls in the operating month. A reception of
  // "2024-02-29" assigned on "2024-03-01" gets no posting, since "20240229" does not start with
  // "202403".
  const bool ownMonth = DigitsOnly(date).rfind(monthOfDate(operatingDate), 0) == 0;
  std::unique_ptr<xb::Table> postMonth =
      ownMonth ? openMonthTable(t.folder, operatingDate, true) : nullptr;
  std::unique_ptr<xb::Table> backMonth;
  // When the old posting lies in the month already open, postMonth serves both steps, so the same
  // file is not opened and locked twice.
  if (!oldDay.empty() && !(postMonth && monthOfDate(oldDay) == monthOfDate(operatingDate)))
    backMonth = openMonthTable(t.folder, oldDay, false);
  xb::Table* takeBackFrom = backMonth                        ? backMonth.get()
                            : (!oldDay.empty() && postMonth) ? postMonth.get()
                                                             : nullptr;

  return runWithDayRow(t.drl, date, [&](DayRowLock& dayRow) {
    data::UnitOfWork unit(t.folder);
    unit.lockRow(t.drd, start.loaded.recNo);
    declareDayRow(unit, t.drl, dayRow);
    unit.lockTable(drn);
    if (postMonth) unit.lockTable(*postMonth);
    if (backMonth) unit.lockTable(*backMonth);
    if (xb::Status st = unit.begin(); !st) return st;
    if (!stillLoaded(t.drd, start.loaded)) return receptionRefusal(kReceptionGoneMessage);
    // The middle test is true when the cancel state changed: a row still cancelled has a filled
    // DRD20, so empty() is false while start.cancelled is true. The DRD45 test protects the choice
    // of months made before the locks.
    if (TrimStr(t.drd.getString("DRD10")) != start.driver ||
        TrimStr(t.drd.getString("DRD20")).empty() == start.cancelled ||
        t.drd.getInt("DRD45") != drd45)
      return receptionRefusal(kAssignmentChangedMessage);
    const int64_t fare = t.drd.getInt("DRD11");
    // The same total is taken back from the old driver and posted to the new one: DRD11 of 12000
    // and DRD24 of 3000 give 15000.
    const int64_t amount = fare + t.drd.getInt("DRD24");
    const std::string tripText =
        monthTripText(t.drd.getString("DRD15"), t.drd.getString("DRD06"), t.drd.getString("DRD08"));
    const int64_t oldDeposit = t.drd.getInt("DRD14");

    // Clearing comes before stamping. If the same driver is picked again, the reverse order would
    // wipe the new stamp.
    if (!start.driver.empty() && seekDriverByName(drn, start.driver)) {
      if (xb::Status st =
              unit.update(drn, data::RowChange().setText("DRN21", "").setText("DRN22", ""));
          !st)
        return st;
    }
    // If the number is not found, the mobile stays empty and the assignment still goes on.
    if (seekDriverByNumber(drn, picked.number)) {
      out->mobile = TrimStr(drn.getString("DRN06"));
      if (xb::Status st = unit.update(
              drn, data::RowChange().setText("DRN21", operatingDate).setText("DRN22", now));
          !st)
        return st;
    }
    // A cancelled row moves back to driving and a first driver takes the assign step. A mere
    // change of driver passes an empty step, because the row is already counted.
    const CounterStep step = start.cancelled        ? cancelStep(true, true)
                             : start.driver.empty() ? assignStep()
                                                    : CounterStep{};
    if (xb::Status st = applyCounterStep(unit, t.drl, dayRow, step); !st) return st;

    if (takeBackFrom && seekDriverMonthRow(*takeBackFrom, start.driver)) {
      if (xb::Status st = takeBackMonthTrip(unit, *takeBackFrom, oldDay, amount); !st) return st;
    }
    // Stays so when there is no month table or the driver has no row in it. DRD45 then tells the
    // next assignment that nothing needs taking back.
    int64_t posted = kNotPosted;
    if (postMonth && seekDriverMonthRow(*postMonth, driver)) {
      if (xb::Status st = postMonthTrip(unit, *postMonth, operatingDate, tripText, amount); !st)
        return st;
      posted = postedStamp(operatingDate);
    }

    data::RowChange row;
    if (s.stampDepositDate) row.setText("DRD16", operatingDate);
    row.setInt("DRD44", picked.minutes)
        .setText("DRD05", now)
        .setText("DRD10", driver)
        .setInt("DRD14", assignmentDeposit(s, fare, picked.depositPercent, oldDeposit))
        .setInt("DRD45", posted);
    if (start.cancelled)
      row.setText("DRD20", "").setText("DRD33", cp949::fromUtf8Lossy("취소복구"));
    if (xb::Status st = unit.update(t.drd, row); !st) return st;
    if (xb::Status st = unit.commit(); !st) return st;
    // Set only after the commit. out->mobile is filled earlier, so callers must test written
    // before using the outcome.
    out->written = true;
    out->driver = driver;
    out->posted = posted != kNotPosted;
    return xb::Status::ok();
  });
}
