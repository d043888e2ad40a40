// The month attendance table's rules.
#include "dispatch/attendance/AttendanceMonth.h"

#include <QDate>
#include <cctype>
#include <cstdio>

#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace attendance {
namespace {

// Keeps the month attendance table: calendar helpers name its months and day fields, and the write
// functions fill, correct and delete its rows. Each row write first moves the cursor, then opens a
// RowEdit, and ends with commit or remove; when a step fails, its status goes back to the caller
// at once. The two passes over many rows stop at the first failure and report how many rows were
// finished, and those rows stay changed. Statuses are kept as CP949 text, so comparisons use the
// converted marks.
const int kMonthDays = 31;

std::string late() { return cp949::fromUtf8Lossy("지"); }
std::string absent() { return cp949::fromUtf8Lossy("결"); }

// The failure of a pass that stopped after `done` rows, saying how far it got.
xb::Status stoppedAfter(const xb::Status& s, const QString& what, int done) {
  // Keeps the original status code, so callers can still tell the kinds of failure apart; only the
  // message gains the pass and its count.
  return xb::Status::error(
      s.code(),
      QStringLiteral("%1 %2건 처리 후 중단되었습니다.\r%3").arg(what).arg(done).arg(s.message()));
}

// Copies from the row `drivers` stands on, so the caller's walk decides which driver is added.
xb::Status appendDriver(xb::Table& month, const xb::Table& drivers) {
  xb::RowEdit edit = xb::RowEdit::append(month);
  if (!edit.ok()) return edit.status();
  for (const auto& [to, from] : {std::pair{"DRMON01", "DRN01"}, std::pair{"DRMON02", "DRN03"}})
    if (xb::Status s = month.setString(to, drivers.getString(from)); !s) return s;
  for (const char* count : {"DRMON03", "DRMON04"})
    if (xb::Status s = month.setInt(count, 0); !s) return s;
  return edit.commit();
}

}  // namespace

std::string monthText(int year, int month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d", year, month);
  return text;
}

void stepMonth(int& year, int& month, int delta) {
  // Months are counted from year 0 so that division carries across year ends: January 2026 with
  // delta -1 gives 24311, which is year 2025, remainder 11, so December.
  const int index = year * 12 + (month - 1) + delta;
  year = index / 12;
  month = index % 12 + 1;
}

std::vector<int> sundays(int year, int month) {
  std::vector<int> days;
  const QDate first(year, month, 1);
  for (int day = 1; day <= first.daysInMonth(); ++day)
    if (weekdayOf(first.addDays(day - 1)) == 1) days.push_back(day);
  return days;
}

// Qt counts Monday as 1 and Sunday as 7, so Sunday becomes 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
int weekdayOf(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

std::string weekdayName(int weekday) {
  static const char* const kNames[] = {"일", "월", "화", "수", "목", "금", "토"};
  return weekday >= 1 && weekday <= 7 ? cp949::fromUtf8Lossy(kNames[weekday - 1]) : std::string();
}

std::string dayField(int day, std::string_view suffix) {
  char text[8];
  std::snprintf(text, sizeof text, "D%02d", day);
  return text + std::string(suffix);
}

// The length test turns away the time fields: "D05" gives 5, but "D05S" gives 0, as does "D32".
int dayOfStatusField(std::string_view field) {
  if (field.size() != 3 || (field[0] != 'D' && field[0] != 'd') || !std::isdigit(field[1]) ||
      !std::isdigit(field[2]))
    return 0;
  const int day = (field[1] - '0') * 10 + (field[2] - '0');
  return day >= 1 && day <= kMonthDays ? day : 0;
}

std::string normalizedStatus(std::string_view typed) {
  const std::string trimmed = TrimStr(typed);
  if (trimmed == "0") return "";
  if (trimmed == "1") return late();
  if (trimmed == "2") return absent();
  // Returned untrimmed, so normalizeAndRecount sees no difference from the stored text and does
  // not write the field.
  return std::string(typed);
}

xb::Status addMissingDrivers(xb::Table& month, xb::Table& drivers, const DriverProgress& progress,
                             int* added) {
  int appended = 0;
  if (added) *added = 0;
  drivers.setOrder("DRN03");
  xb::Status s = drivers.goTop();
  const int total = int(drivers.keyCount());
  if (s) s = month.lockTable();
  if (!s) return s;
  for (int done = 1; s && !drivers.eof(); ++done) {
    if (progress) progress(done, total);
    const std::string name = drivers.getString("DRN03");
    // Drivers with a blank name get no row, as rows are matched by name alone.
    if (!TrimStr(name).empty() && !seekDriverMonthRow(month, name)) {
      s = appendDriver(month, drivers);
      if (s) ++appended;
    }
    if (s) s = drivers.skip();
  }
  // No return lies between taking the lock and this line, so the lock is released after a failed
  // append too. An error from the pass takes precedence over one from the release.
  const xb::Status released = month.unlock();
  if (added) *added = appended;
  if (!s) return stoppedAfter(s, QStringLiteral("드라이버 추가:"), appended);
  return released;
}

xb::Status normalizeAndRecount(xb::Table& month, uint32_t recNo) {
  if (xb::Status s = month.goTo(recNo); !s) return s;
  xb::RowEdit edit(month);
  if (!edit.ok()) return edit.status();
  int lates = 0, absences = 0;
  for (int day = 1; day <= kMonthDays; ++day) {
    const std::string field = dayField(day);
    const std::string stored = month.getString(field);
    const std::string status = normalizedStatus(stored);
    if (status != stored) {
      if (xb::Status s = month.setString(field, status); !s) return s;
    }
    const std::string trimmed = TrimStr(status);
    // Counts the normalised text, so a typed digit is counted in the same pass that replaces it:
    // "1", "1" and "2" give two late days and one absence.
    lates += trimmed == late();
    absences += trimmed == absent();
  }
  if (xb::Status s = month.setInt("DRMON03", lates); !s) return s;
  if (xb::Status s = month.setInt("DRMON04", absences); !s) return s;
  return edit.commit();
}

xb::Status recountAll(xb::Table& month) {
  int done = 0;
  // Walks record numbers, not an index, so the writes made on the way cannot shift a row within
  // the walk.
  for (uint32_t recNo = 1; recNo <= month.recCount(); ++recNo) {
    if (xb::Status s = month.goTo(recNo); !s)
      return stoppedAfter(s, QStringLiteral("재계산:"), done);
    // Skipped before the edit, since a deleted row would fail there and end the whole pass.
    if (month.deleted()) continue;
    if (xb::Status s = normalizeAndRecount(month, recNo); !s)
      return stoppedAfter(s, QStringLiteral("재계산:"), done);
    ++done;
  }
  return xb::Status::ok();
}

// Writes the value as given: it is not normalised, and the counts in DRMON03 and DRMON04 stay as
// they are until the row is recounted.
xb::Status setField(xb::Table& month, uint32_t recNo, std::string_view field,
                    std::string_view value) {
  if (xb::Status s = month.goTo(recNo); !s) return s;
  xb::RowEdit edit(month);
  if (!edit.ok()) return edit.status();
  if (xb::Status s = month.setString(field, value); !s) return s;
  return edit.commit();
}

xb::Status deleteRow(xb::Table& month, uint32_t recNo) {
  if (xb::Status s = month.goTo(recNo); !s) return s;
  xb::RowEdit edit(month);
  return edit.ok() ? edit.remove() : edit.status();
}

std::string evenMinuteTime(const QTime& time) {
  // Lowering the minute never crosses the hour, as 0 stays 0 and 59 becomes 58.
  return QTime(time.hour(), time.minute() - time.minute() % 2).toString("HH:mm").toStdString();
}

}  // namespace attendance
