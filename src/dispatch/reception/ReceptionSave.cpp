// Saving a new or changed reception in one unit of work.
#include "dispatch/reception/ReceptionSave.h"

#include <filesystem>
#include <optional>

#include "common/AmountText.h"
#include "common/xModuleText.h"
#include "data/tables/AttendanceTables.h"
#include "data/units/RowChange.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/closing/ClosingPoints.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/FieldRange.h"
#include "dispatch/reception/MonthPosting.h"
#include "dispatch/reception/ReceptionNumbers.h"
#include "dispatch/reception/ReceptionRules.h"
#include "platform/CodePage.h"

// Checks a panel entry against the closing table's limits, then writes it with its side rows as
// one unit. Both saves follow the same path: values, notice time and route names are worked out
// first, locks are declared, the unit begins, state other PCs may have changed is read again, and
// the commit comes last. An earlier return leaves the unit uncommitted. They share the helpers
// that build the row, move the customer's points and store the route fare. A new reception also
// claims a number; a change first proves its row is still the loaded one and also updates the
// driver's month row.
const char* const kShopNotConfirmedMessage =
    "입력한 항목에서는 필히 엔터(Enter)를 입력하셔야 합니다.\r\r"
    "업소명에서 엔터(Enter)키로 업소확인을 해주시기 바랍니다.";
const char* const kReceptionGoneMessage =
    "다른 PC에서 마감되었거나 변경된 접수자료입니다.\r저장하지 않았습니다. 확인 후 다시 "
    "작업바랍니다.";
const char* const kBadReservationMessage =
    "예약시간이 올바르지 않습니다. (예: 09:30)\r저장하지 않았습니다.";
const char* const kBadReceptionTimeMessage =
    "출발시간이 올바르지 않습니다. (예: 09:30)\r저장하지 않았습니다.";
const char* const kAmountBeyondClosingMessage =
    "%1 %2은(는) 운행마감자료에 담을 수 없는 금액입니다. (최대 %3)\r저장하지 않았습니다.";

namespace {

const int kShopNameWidth = 24;          // DRD13
const int kRouteNameWidth = 12;         // DRC12, DRC22
const int64_t kMostRouteFare = 999999;  // DRC05 N6

std::string autoDriver() { return cp949::fromUtf8Lossy("자동운행"); }

// Both names are trimmed and fitted to the 24 positions of DRD13, so a name cut when it was stored
// still equals the longer one in SLC.
bool shopNamesMatch(std::string_view a, std::string_view b) {
  return FitRight(TrimStr(a), kShopNameWidth, ' ') == FitRight(TrimStr(b), kShopNameWidth, ' ');
}

// The DRD fields every save writes from the panel.
data::RowChange receptionFields(const ReceptionSettings& s, const ReceptionEntry& e,
                                const ReceptionPanel& p, const std::optional<std::string>& notice) {
  data::RowChange c;
  c.setText("DRD01", p.customerNo)
      .setText("DRD02", leftTrimmed(e.name))
      .setText("DRD03", leftTrimmed(e.vehicle))
      .setText("DRD05", e.receptionTime)
      .setText("DRD15", e.receptionTime)
      .setText("DRD06", TrimStr(e.departure))
      .setText("DRD08", TrimStr(e.destination))
      .setText("DRM01", TrimStr(e.departureDetail))
      .setText("DRM02", TrimStr(e.destinationDetail))
      .setText("DRD07", e.reservationTime)
      .setInt("DRD44", e.minutes)
      .setInt("DRD11", e.fare)
      .setText("DRD12", e.phone)
      .setText("DRD13", e.shopName)
      .setText("DRD13C", e.shopNo)
      .setInt("DRD14", e.deposit)
      .setMemo("DRD21", e.remarks)
      .setText("DRD22", TrimStr(e.memberNo))
      .setInt("DRD23", e.shopPay)
      .setMemo("DRD25", e.via)
      .setInt("DRD24", e.extraFare)
      .setText("DRD33", s.operatorName)
      .setBool("SMS_NO", e.noSms)
      .setText("DRD41", e.freeService ? cp949::fromUtf8Lossy("◆") : std::string());
  if (notice) c.setText("DRD09", *notice);
  const std::string digits = DigitsOnly(e.phone);
  if (digits.size() > 3) c.setText("CID12", digits);
  if (e.points > 0) c.setInt("DRD43", e.points);
  return c;
}

// The notice time to write, when the settings ask for one; fails for a
// reservation time that is not a time, whatever the settings, before
// anything is written.
xb::Status noticeFor(const ReceptionSettings& s, const ReceptionEntry& e,
                     std::optional<std::string>* notice) {
  if (isNoReservation(e.reservationTime)) return xb::Status::ok();
  // With notices off, 0 minutes are subtracted and the call only proves the format. With them on
  // and 20 minutes set, 09:30 gives 09:10.
  std::optional<std::string> at = noticeTime(e.reservationTime, s.notice ? s.noticeMinutes : 0);
  if (!at) return receptionRefusal(kBadReservationMessage);
  if (s.notice) *notice = std::move(at);
  return xb::Status::ok();
}

// Whether the route step runs, and with which names.
struct Route {
  bool run = false;
  std::string from, to;
};
Route routeOf(const ReceptionEntry& e, const ReceptionPanel& p) {
  Route r;
  r.from = routeName(e.departure);
  r.to = routeName(e.destination);
  // A fare DRC05 cannot hold is not a reason to lose the reception.
  r.run = p.routeLookedUp && !TrimStr(e.departure).empty() && !TrimStr(e.destination).empty() &&
          e.fare >= 0 && e.fare <= kMostRouteFare;
  return r;
}

// The route pair looked up again under the lock, both ways; appended when
// still absent, its fare overwritten only when the settings say so.
xb::Status saveRoute(data::UnitOfWork& unit, xb::Table& drc, const ReceptionSettings& s,
                     const Route& r, int64_t fare) {
  // seekRoute also leaves the cursor on the row it found, which the update below relies on. A fare
  // stored for B to A is thus reused for A to B instead of adding a second row.
  const bool found = seekRoute(drc, r.from, r.to);
  if (!found)
    return unit.append(
        drc,
        data::RowChange().setText("DRC12", r.from).setText("DRC22", r.to).setInt("DRC05", fare));
  if (!s.overwriteRouteFare) return xb::Status::ok();
  return unit.update(drc, data::RowChange().setInt("DRC05", fare));
}

// The customer's rows a save writes, found before the locks: his
// statistics row (when the points moved) and his card; 0 for none.
struct CustomerRows {
  uint32_t drs = 0, drm = 0;
};

CustomerRows declareCustomerRows(data::UnitOfWork& unit, ReceptionTables& t,
                                 const ReceptionEntry& e, const ReceptionPanel& p) {
  CustomerRows rows;
  if (TrimStr(p.customerNo).empty()) return rows;
  // The points comparison comes first, so an edit that leaves the points alone neither looks up
  // nor locks the statistics row. Record numbers start at 1, which frees 0 to mean no row.
  if (e.points != p.loadedPoints && seekNumberRow(t.drs, p.customerNo)) rows.drs = t.drs.recNo();
  if (seekNumberRow(t.drm, p.customerNo)) rows.drm = t.drm.recNo();
  if (rows.drs) unit.lockRow(t.drs, rows.drs);
  if (rows.drm) unit.lockRow(t.drm, rows.drm);
  return rows;
}

// The customer's points, moved by what the operator changed in the edit
// (another PC's closing may have added points meanwhile), and the card's
// text-message flag, on the rows declared; a row renumbered or deleted
// meanwhile fails the save.
xb::Status saveCustomer(data::UnitOfWork& unit, ReceptionTables& t, const ReceptionEntry& e,
                        const ReceptionPanel& p, const CustomerRows& rows) {
  if (rows.drs) {
    if (xb::Status s = t.drs.goTo(rows.drs); !s) return s;
    // A difference is added instead of the edited total. Loaded as 500 and edited to 450 while
    // another closing made it 530, the row gets -50 and ends at 480, where writing 450 would lose
    // the 30. expectText guards against the row now belonging to another customer.
    if (xb::Status s = unit.update(t.drs, data::RowChange()
                                              .expectText("SLM05", p.customerNo)
                                              .add("DRS03", e.points - p.loadedPoints));
        !s)
      return s;
  }
  if (!rows.drm) return xb::Status::ok();
  if (xb::Status s = t.drm.goTo(rows.drm); !s) return s;
  return unit.update(
      t.drm, data::RowChange().expectText("SLM05", p.customerNo).setBool("SMS_NO", e.noSms));
}

}  // namespace

xb::Status checkEntryValues(const xb::Table& drh, const ReceptionSettings& s,
                            const ReceptionEntry& e) {
  if (!isReceptionTime(e.receptionTime)) return receptionRefusal(kBadReceptionTimeMessage);
  if (!isReceptionTime(e.reservationTime)) return receptionRefusal(kBadReservationMessage);
  // The fare is tested after closingFare because that result, not the typed fare, has to fit
  // DRH11; the other three are tested as entered. The loop stops at the first amount out of range,
  // so one message names one field.
  const struct {
    const char* field;
    const char* caption;
    int64_t value;
  } amounts[] = {{"DRH11", "운행요금", closingFare(s, e.fare)},
                 {"DRH14", "입금액", e.deposit},
                 {"DRH23", "업소지급", e.shopPay},
                 {"DRH24", "추가요금", e.extraFare}};
  for (const auto& a : amounts) {
    const FieldRange r = fieldRange(drh, a.field);
    if (r.holds(a.value)) continue;
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QString::fromUtf8(kAmountBeyondClosingMessage)
                                 .arg(QString::fromUtf8(a.caption), AmountText(a.value),
                                      AmountText(r.high)));
  }
  return xb::Status::ok();
}

xb::Status receptionRefusal(const char* message) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, QString::fromUtf8(message));
}

bool stillLoaded(xb::Table& drd, const LoadedReception& loaded) {
  // The flags and fields mean something only after goTo succeeds, so the order of these tests
  // matters. A record number alone does not identify a reception, so date and number are compared
  // too.
  return drd.goTo(loaded.recNo).isOk() && !drd.eof() && !drd.deleted() &&
         drd.getTrimmed("DRD04") == TrimStr(loaded.date) &&
         TrimStr(drd.getString("DRD30")) == TrimStr(loaded.number);
}

xb::Status checkShopConfirmed(xb::Table& slc, bool change, std::string_view shopName,
                              std::string* shopNo) {
  if (TrimStr(shopName).empty()) {
    shopNo->clear();
    return xb::Status::ok();
  }
  if (TrimStr(*shopNo).empty()) return receptionRefusal(kShopNotConfirmedMessage);
  if (!change) return xb::Status::ok();
  // seekNumberRow switches SLC to the SLM05 order, so the caller's order is saved here and put
  // back on both outcomes. The row position is not put back.
  const int order = slc.order();
  const bool same = seekNumberRow(slc, *shopNo) && shopNamesMatch(slc.getString("SLM01"), shopName);
  slc.setOrder(order);
  return same ? xb::Status::ok() : receptionRefusal(kShopNotConfirmedMessage);
}

xb::Status saveNewReception(ReceptionTables& t, const ReceptionSettings& s, std::string_view date,
                            const ReceptionEntry& e, const ReceptionPanel& p,
                            std::string* savedNumber) {
  if (xb::Status st = checkEntryValues(t.drh, s, e); !st) return st;
  std::optional<std::string> notice;
  if (xb::Status st = noticeFor(s, e, &notice); !st) return st;
  const Route route = routeOf(e, p);

  return runWithDayRow(t.drl, date, [&](DayRowLock& dayRow) {
    data::UnitOfWork unit(t.folder);
    // The whole table is locked because the number is claimed and the row appended under it:
    // another save cannot take the same number between the two steps.
    unit.lockTable(t.drd);
    declareDayRow(unit, t.drl, dayRow);
    if (route.run) unit.lockTable(t.drc);
    const CustomerRows customer = declareCustomerRows(unit, t, e, p);
    if (xb::Status st = unit.begin(); !st) return st;

    std::string number;
    if (xb::Status st = claimReceptionNumber(t, date, e.number, &number); !st) return st;
    data::RowChange row = receptionFields(s, e, p, notice);
    row.setText("DRD04", date).setText("DRD30", number);
    if (!TrimStr(p.callerNo).empty()) row.setText("DRD31", p.callerNo);
    // The same flag goes to newReceptionStep below, so the driver text in the row and the day
    // counters agree.
    if (s.autoDrive) row.setText("DRD10", autoDriver());
    if (xb::Status st = unit.append(t.drd, row); !st) return st;
    if (xb::Status st = saveCustomer(unit, t, e, p, customer); !st) return st;
    if (route.run) {
      if (xb::Status st = saveRoute(unit, t.drc, s, route, e.fare); !st) return st;
    }
    if (xb::Status st = applyCounterStep(unit, t.drl, dayRow, newReceptionStep(s.autoDrive)); !st)
      return st;
    // The number is handed out only after the commit succeeded, so a failed save leaves the
    // caller's string as it was.
    if (xb::Status st = unit.commit(); !st) return st;
    *savedNumber = number;
    return xb::Status::ok();
  });
}

namespace {

// The driver's day text in his month row, when the month table exists;
// `amountChange` moves the amount of `postedOn`, the day holding the trip
// (empty when the trip is in no day of this month).
xb::Status saveMonthActivity(data::UnitOfWork& unit, xb::Table* month, const std::string& driver,
                             const std::string& date, const ReceptionEntry& e,
                             const std::string& postedOn, int64_t amountChange) {
  if (!month || !seekDriverMonthRow(*month, driver)) return xb::Status::ok();
  const std::string text =
      e.receptionTime + " " + TrimStr(e.departure) + " -> " + TrimStr(e.destination);
  data::RowChange change;
  change.setText(dayField(date, 'A'), text);
  // The text goes to the reception's own day, the amount to the day it was posted on, and these
  // can differ: a trip of 2024.03.05 posted on the 6th puts its text in D05A and its change in
  // D06D. add moves the stored total, so other trips of that day stay counted.
  if (!postedOn.empty() && amountChange != 0) change.add(dayField(postedOn, 'D'), amountChange);
  return unit.update(*month, change);
}

}  // namespace

xb::Status saveChangedReception(ReceptionTables& t, const ReceptionSettings& s,
                                const LoadedReception& loaded, const ReceptionEntry& e,
                                const ReceptionPanel& p) {
  if (xb::Status st = checkEntryValues(t.drh, s, e); !st) return st;
  std::optional<std::string> notice;
  if (xb::Status st = noticeFor(s, e, &notice); !st) return st;
  const Route route = routeOf(e, p);

  xb::Table month;
  const std::filesystem::path monthFile = monthTableOf(t.folder, loaded.date);
  std::error_code ec;
  // For 2024.03.05 the stem is M202403, and substr(1) drops the M to leave 202403. The error_code
  // overload reports a failed check as false instead of throwing. A table that is absent or does
  // not open just skips the month step.
  const bool hasMonth = std::filesystem::exists(monthFile, ec) &&
                        DRMONTableOpen(month, monthFile.stem().string().substr(1), t.folder).isOk();

  return runWithDayRow(t.drl, loaded.date, [&](DayRowLock& dayRow) {
    data::UnitOfWork unit(t.folder);
    unit.lockRow(t.drd, loaded.recNo);
    declareDayRow(unit, t.drl, dayRow);
    if (route.run) unit.lockTable(t.drc);
    const CustomerRows customer = declareCustomerRows(unit, t, e, p);
    // The driver is known only after the reception is read again under its lock, so the whole
    // month table is locked in place of his row.
    if (hasMonth) unit.lockTable(month);
    if (xb::Status st = unit.begin(); !st) return st;

    // Has to come after begin(), when the row lock is held and the row cannot change until the
    // commit. It also places the cursor for the reads and the update below.
    if (!stillLoaded(t.drd, loaded)) return receptionRefusal(kReceptionGoneMessage);
    std::string driver = TrimStr(t.drd.getString("DRD10"));
    const bool cancelled = !TrimStr(t.drd.getString("DRD20")).empty();
    const bool waiting = driver.empty() && !cancelled;
    // The trip's fare and extra fare as its driver's day holds them.
    std::string postedOn =
        cancelled ? std::string() : postedDay(t.drd.getInt("DRD45"), TrimStr(loaded.date));
    // Only the month table of the loaded date is open. A trip dated 2024.03.31 but posted on
    // 2024.04.01 compares 2024.04 with 2024.03, and the posting day is cleared so that April's
    // amount is not moved in March's row.
    if (SubStr(postedOn, 1, 7) != SubStr(TrimStr(loaded.date), 1, 7)) postedOn.clear();
    // The old amounts have to be read before the update replaces them. A row with 10,000 and no
    // extra, changed to 12,000 plus 1,000, gives +3,000; an unchanged total gives 0, and
    // saveMonthActivity then writes only the text.
    const int64_t amountChange =
        e.fare + e.extraFare - (t.drd.getInt("DRD11") + t.drd.getInt("DRD24"));
    data::RowChange row = receptionFields(s, e, p, notice);
    row.setText("DRD30", TrimStr(e.number));
    // An assigned driver stays; only a reception still without one drives at once.
    const bool startsDriving = s.autoDrive && driver.empty();
    if (startsDriving) {
      driver = autoDriver();
      row.setText("DRD10", driver);
    }
    if (xb::Status st = unit.update(t.drd, row); !st) return st;
    if (xb::Status st = saveCustomer(unit, t, e, p, customer); !st) return st;
    // A driver set by this very save gets an empty posting day, so his month row receives the day
    // text and no amount correction.
    if (!driver.empty()) {
      if (xb::Status st =
              saveMonthActivity(unit, hasMonth ? &month : nullptr, driver, loaded.date, e,
                                startsDriving ? std::string() : postedOn, amountChange);
          !st)
        return st;
    }
    if (route.run) {
      if (xb::Status st = saveRoute(unit, t.drc, s, route, e.fare); !st) return st;
    }
    // Counted only when the row was waiting before this save. A cancelled row without a driver can
    // have startsDriving set as well, but waiting is false and the counters stay.
    if (startsDriving && waiting) {
      if (xb::Status st = applyCounterStep(unit, t.drl, dayRow, assignStep()); !st) return st;
    }
    return unit.commit();
  });
}
