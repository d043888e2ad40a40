// The Korean lunar calendar as ICU's Korean (dangi) calendar computes it from
// astronomical new moons and solar terms: the lunar date of a Gregorian day and
// the Gregorian day that opens a lunar month.
//
// Days are counted from 1970-01-01 (day 0, negative before), so callers see no
// ICU type. ICU calendar objects are not thread-safe: each thread keeps its own,
// with the months it has already learnt from it, so every function here may be
// called from any thread.
#pragma once

#include <cstdint>
#include <optional>

namespace calendar {

struct LunarDate {
  int year = 0;   // numbered like the Gregorian year in which the lunar year begins
  int month = 0;  // 1..12
  int day = 0;    // 1..30
  bool leap = false;
  bool longMonth = false;  // 30 days; otherwise 29
  bool operator==(const LunarDate&) const = default;
};

// The lunar date of day `epochDay`. Empty when ICU cannot build its Korean
// calendar (its data missing) or the day lies beyond ICU's range.
std::optional<LunarDate> KoreanLunarDate(int64_t epochDay);

// The day (counted from 1970-01-01) of the first day of lunar month `month` of
// lunar `year`: its leap month when `leap`. Empty when the year has no such
// month (a leap month the year lacks, a month outside 1..12), the year lies
// beyond ICU's range, or ICU cannot build its Korean calendar.
std::optional<int64_t> KoreanLunarMonthStart(int year, int month, bool leap);

}  // namespace calendar
