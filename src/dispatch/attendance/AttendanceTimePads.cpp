// The attendance window's time pads.
#include "dispatch/attendance/AttendanceTimePads.h"

#include "common/xModuleText.h"
#include "dispatch/attendance/AttendanceMonth.h"

namespace attendance {
namespace {
// Holds the check-in and check-out times of one selected day while they are picked in parts.
// Selecting a field loads both stored times, picks then change an hour or a minute, and timeField
// names the field a time belongs to. The text "99" marks a part not chosen yet.
const char* const kNone = "99";

std::string shownPart(const std::string& part) { return part == kNone ? "  " : part; }
}  // namespace

std::string PadTime::display() const { return shownPart(hour) + ":" + shownPart(minute); }

PadTime PadTime::fromStored(std::string_view stored) {
  PadTime t;
  const std::string hour = TrimStr(SubStr(stored, 1, 2));
  const std::string minute = TrimStr(SubStr(stored, 4, 2));
  // A part that is not two characters long after trimming is ignored and keeps its initial value.
  if (hour.size() == 2) t.hour = hour;
  if (minute.size() == 2) t.minute = minute;
  return t;
}

void TimePads::select(std::string_view field, std::string_view checkIn, std::string_view checkOut) {
  const bool day = dayOfStatusField(field) != 0;
  day_ = day ? std::string(field) : std::string();
  in_ = day ? PadTime::fromStored(checkIn) : PadTime();
  out_ = day ? PadTime::fromStored(checkOut) : PadTime();
}

bool TimePads::pickHour(Stamp which, std::string_view hour) {
  if (!daySelected()) return false;
  PadTime& t = edit(which);
  t.hour = hour;
  // Fills a minute not chosen yet, so a check-in hour "08" alone gives "08:00".
  if (t.minute == kNone) t.minute = which == Stamp::CheckIn ? "00" : "12";
  return true;
}

bool TimePads::pickMinute(Stamp which, std::string_view minute) {
  if (!daySelected()) return false;
  PadTime& t = edit(which);
  t.minute = minute;
  if (t.hour == kNone) t.hour = "12";
  return true;
}

void TimePads::setStored(Stamp which, std::string_view stored) {
  edit(which) = PadTime::fromStored(stored);
}

std::string TimePads::timeField(Stamp which) const {
  // Needs a selected day: "D05" gives "D05S" for check-in, but without a day only the suffix is
  // left.
  return day_ + (which == Stamp::CheckIn ? "S" : "E");
}

}  // namespace attendance
