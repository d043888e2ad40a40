// The month-row posting rules.
#include "dispatch/reception/MonthPosting.h"

#include <algorithm>

#include "common/xModuleText.h"
#include "data/units/RowChange.h"
#include "dispatch/reception/ReceptionTables.h"

// Converts between a reception's date and the number DRD45 keeps, and builds the changes that add
// a trip to one day of a month row or take it out. For a full date the two conversions undo each
// other: "2024.03.05" becomes 20240305 and back. The trip functions work on the row the month
// table stands on, inside the caller's unit of work.
int64_t postedStamp(std::string_view date) {
  const std::string digits = DigitsOnly(date);
  return digits.size() == 8 ? std::stoll(digits) : kNotPosted;
}

std::string postedDay(int64_t drd45, std::string_view ownDate) {
  if (drd45 == 0) return std::string(ownDate);
  if (drd45 < 0) return {};
  const std::string d = std::to_string(drd45);
  if (d.size() != 8) return {};
  return d.substr(0, 4) + "." + d.substr(4, 2) + "." + d.substr(6, 2);
}

std::string monthTripText(std::string_view time, std::string_view from, std::string_view to) {
  // Comparing as text works because the times are zero-padded. A blank sorts before a digit, so "
  // 23:10" comes ahead of "01:20"; "00:00" itself gets the blank.
  const bool smallHours = time > std::string_view("00:00") && time < std::string_view("09:00");
  std::string from_(from);
  while (!from_.empty() && from_.back() == ' ') from_.pop_back();
  return (smallHours ? std::string() : std::string(" ")) + std::string(time) + " " + from_ + "->" +
         std::string(to);
}

xb::Status postMonthTrip(data::UnitOfWork& unit, xb::Table& month, std::string_view date,
                         std::string_view text, int64_t amount) {
  // Count and amount accumulate, but the text is replaced, so the day shows the trip posted last.
  return unit.update(month, data::RowChange()
                                .setText(dayField(date, 'A'), text)
                                .add(dayField(date, 'C'), 1)
                                .add(dayField(date, 'D'), amount)
                                .setText(dayField(date, 'M'), "D"));
}

xb::Status takeBackMonthTrip(data::UnitOfWork& unit, xb::Table& month, std::string_view date,
                             int64_t amount) {
  const int64_t count = month.getInt(dayField(date, 'C'));
  const int64_t sum = month.getInt(dayField(date, 'D'));
  // The new values are worked out from the ones read above because a plain add has no floor: 10000
  // less 15000 is written as 0.
  return unit.update(month, data::RowChange()
                                .setText(dayField(date, 'A'), "")
                                .setInt(dayField(date, 'C'), std::max<int64_t>(0, count - 1))
                                .setInt(dayField(date, 'D'), std::max<int64_t>(0, sum - amount))
                                .setText(dayField(date, 'M'), ""));
}
