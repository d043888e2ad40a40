// The live driver board's rules.
#include "dispatch/attendance/DriverBoard.h"

#include <QString>

#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace board {
namespace {

// Writes a driver's state or day totals into his month row, and rebuilds those totals from the
// day's receptions. Field names are put together from "D", the two-digit day and a suffix letter:
// for day 05, D05M is the state, D05A the activity, D05C the trips and D05D the amount. Both
// writers look the row up first, then open a RowEdit and commit it once their fields are set;
// recountDay hands each driver's sums to storeDriverDayTotals.
std::string field(std::string_view dd, const char* suffix) {
  return "D" + std::string(dd) + suffix;
}

}  // namespace

std::string dayFilter(std::string_view dd) {
  return "(.NOT. (D" + std::string(dd) + " = " + xb::quoteLiteral(cp949::fromUtf8Lossy("결")) +
         "))";
}

std::string activityTime(const QTime& time) {
  const std::string hhmm = time.toString(QStringLiteral("HH:mm")).toStdString();
  // The text has a fixed width with leading zeros, so comparing strings compares times: "21:05"
  // gets the blank, "02:10" does not.
  return hhmm <= "00:00" || hhmm >= "09:00" ? " " + hhmm : hhmm;
}

xb::Status setDriverState(xb::Table& month, std::string_view name, std::string_view dd,
                          DriverState state, const QTime& now) {
  if (!seekDriverMonthRow(month, name)) return xb::Status::ok();
  xb::RowEdit edit(month);
  if (!edit.ok()) return edit.status();
  const char* mark = state == DriverState::Driving    ? "D"
                     : state == DriverState::Returned ? "R"
                                                      : " ";
  if (xb::Status s = month.setString(field(dd, "M"), mark); !s) return s;
  if (state == DriverState::Waiting) {
    if (xb::Status s = month.setString(field(dd, "A"), activityTime(now)); !s) return s;
  }
  return edit.commit();
}

xb::Status storeDriverDayTotals(xb::Table& month, std::string_view name, std::string_view dd,
                                int64_t count, int64_t amount) {
  if (!seekDriverMonthRow(month, name)) return xb::Status::ok();
  xb::RowEdit edit(month);
  if (!edit.ok()) return edit.status();
  if (xb::Status s = month.setInt(field(dd, "C"), count); !s) return s;
  if (xb::Status s = month.setInt(field(dd, "D"), amount); !s) return s;
  return edit.commit();
}

xb::Status recountDay(xb::Table& drd, xb::Table& month, std::string_view date) {
  const std::string dd = SubStr(date, 9, 2);
  drd.setOrder(0);
  xb::Status s = drd.setFilter("DRD04 = " + xb::quoteLiteral(date) + " .and. !Empty(DRD10)");
  if (s) {
    // Ordering by driver puts his receptions next to each other, so a changed name below means the
    // previous driver's sums are complete.
    drd.setOrder("DRD10");
    s = drd.goTop();
  }
  int stored = 0;
  std::string driver;
  int64_t count = 0, amount = 0;
  auto store = [&] {
    xb::Status r = storeDriverDayTotals(month, driver, dd, count, amount);
    if (r) ++stored;
    return r;
  };
  for (bool first = true; s && !drd.eof(); first = false) {
    const std::string rowDriver = drd.getString("DRD10");
    if (!first && rowDriver != driver) {
      s = store();
      count = amount = 0;
    }
    driver = rowDriver;
    if (drd.getString("DRD20") == " ") {
      ++count;
      amount += drd.getInt("DRD11") + drd.getInt("DRD24");
    }
    if (s) s = drd.skip();
    // The last driver has no following name to trigger his store, so reaching the end does it; a
    // day without receptions stores nothing.
    if (s && drd.eof()) s = store();
  }
  // Runs after a failure too; an error from the recount is reported ahead of one from clearing the
  // filter.
  const xb::Status cleared = drd.setFilter("");
  drd.setOrder(0);
  if (!s) {
    return xb::Status::error(
        s.code(),
        QStringLiteral("드라이버 %1명 재계산 후 중단되었습니다.\r%2").arg(stored).arg(s.message()));
  }
  return cleared;
}

}  // namespace board
