// The attendance sheet's dayPlaceholder values.
#include "dispatch/attendance/AttendanceSheet.h"

#include <cstdio>

#include "common/xModuleText.h"
#include "dispatch/attendance/AttendanceMonth.h"
#include "platform/table/Table.h"

namespace attendance {
namespace {
// Pairs the sheet's placeholders with their values for the weekday heading, a driver's statuses,
// the check-in and check-out times and the totals. The row functions read whatever row the month
// table's cursor stands on and do not move it, so the caller positions it first. Days always run
// to 31, whatever the month's length.
const int kSheetDays = 31;
const char* const kCountMask = "9,999";

std::string dayPlaceholder(char letter, int day) {
  char text[8];
  std::snprintf(text, sizeof text, ".%c%02d", letter, day);
  return text;
}
}  // namespace

std::vector<TemplateValue> weekdayValues(int firstWeekday, int days) {
  std::vector<TemplateValue> values;
  for (int day = 1; day <= kSheetDays; ++day) {
    // Both numbers count from 1, so they are shifted to 0 for the modulo: with firstWeekday 7, day
    // 2 gives (6 + 1) % 7 + 1 = 1, a Sunday.
    const int weekday = (firstWeekday - 1 + day - 1) % 7 + 1;
    // Days past the month's end still get an entry, with blank text.
    values.emplace_back(dayPlaceholder('W', day), day <= days ? weekdayName(weekday) : "");
  }
  return values;
}

std::vector<TemplateValue> driverValues(const xb::Table& month, int seq) {
  std::vector<TemplateValue> values;
  for (int day = 1; day <= kSheetDays; ++day)
    values.emplace_back(dayPlaceholder('D', day), month.getString(dayField(day)));
  values.emplace_back(".SEQ", PadInt(seq, 4, ' '));
  values.emplace_back(".M01", month.getString("DRMON01"));
  values.emplace_back(".M02", month.getString("DRMON02"));
  values.emplace_back(".M03", MaskFormat(std::to_string(month.getInt("DRMON03")), kCountMask));
  values.emplace_back(".M04", MaskFormat(std::to_string(month.getInt("DRMON04")), kCountMask));
  return values;
}

std::vector<TemplateValue> timeValues(const xb::Table& month) {
  std::vector<TemplateValue> values;
  for (int day = 1; day <= kSheetDays; ++day) {
    // For day 5, ".S05" takes field "D05S" and ".E05" takes "D05E".
    values.emplace_back(dayPlaceholder('S', day), month.getString(dayField(day, "S")));
    values.emplace_back(dayPlaceholder('E', day), month.getString(dayField(day, "E")));
  }
  return values;
}

std::vector<TemplateValue> totalValues(int64_t late, int64_t absent) {
  return {{".SUM03", AmountFormat(kCountMask, double(late))},
          {".SUM04", AmountFormat(kCountMask, double(absent))}};
}

}  // namespace attendance
