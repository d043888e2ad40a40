// Perpetual-calendar arithmetic: Korean lunar dates, sexagenary names, solar terms,
// new and full moons, weekdays and lunar mansions for Gregorian dates.
//
// Functions over integers and long double sharing no state, safe from any thread.
// Times are Korean local time. Lunar dates come from ICU's Korean calendar
// (KoreanLunar.h). Solar terms come from mean offsets after the start of spring
// 1996-02-04 22:08; moons come from a short longitude series searched minute by
// minute, so a moon's time may be a minute off the astronomical one.
// Years 1900 to 2999 are the range the calendar window offers; outside it the
// results follow the same rules but nothing more is promised.
#pragma once

#include <cstdint>
#include <optional>

#include "common/calendar/KoreanLunar.h"

namespace calendar {

// A civil moment to the minute. Dates use hour = minute = 0.
struct Moment {
  int year = 0;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0; // 0..59
  bool operator==(const Moment&) const = default;
  bool sameDate(const Moment& o) const {
    return year == o.year && month == o.month && day == o.day;
  }
};

// Mean tropical year in minutes, and the first mean start of spring counted from.
inline constexpr int64_t kMeanYearMinutes = 525949;
inline constexpr Moment kSpringEpoch{1996, 2, 4, 22, 8};

// Proleptic Gregorian leap rule with the 4000-year exception (year 0 is common).
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 1 January = 1.
int DayOfYear(int year, int month, int day);
// Days from date2 to date1 (positive when date1 is later); hour and minute ignored.
int64_t DaysBetween(const Moment& date1, const Moment& date2);
// Minutes from moment2 to moment1.
int64_t MinutesBetween(const Moment& moment1, const Moment& moment2);
// The moment lying `offset` minutes before `reference` (after it when negative).
Moment DateFromMinutes(const Moment& reference, int64_t offset);
// The date `days` days after `date` (time of day kept).
Moment AddDays(const Moment& date, int64_t days);

// Indexes 0..59 into SexagenaryName, and the count of mean years used for the year.
struct Sexagenary {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int64_t meanYears = 0;
};
Sexagenary SexagenaryOfMoment(const Moment& moment);

struct SolarTerm {
  int index = 0;  // 0..24 into SolarTermName / kSolarTermMinutes
  Moment moment;
};
// The solar month holding `moment`: its first term, its middle term and the
// next month's first term.
struct MonthTerms {
  SolarTerm first;
  SolarTerm middle;
  SolarTerm next;
};
MonthTerms SolarTermsOfMonth(const Moment& moment);

// Moon longitude minus sun longitude in degrees, 0 to below 360, for d days
// after 1995-12-31 00:00 universal time.
long double MoonSunElongation(long double d);

// The new moon opening the lunar month of `date`, the next new moon, and the
// full moon between them. The opening new moon is the one nearest the lunar
// month's first day: the series may put it a day either side, near midnight.
struct Moons {
  Moment newMoon;
  Moment fullMoon;
  Moment nextNewMoon;
};
Moons NewAndFullMoons(const Moment& date);

// The lunar date of `date`; all zero when ICU cannot build its Korean calendar.
LunarDate SolarToLunar(const Moment& date);
// The Gregorian date of lunar year/month/day (the leap month when `leapWanted`
// and the year has one, else the ordinary month). A day beyond the month's
// length runs on into the next days. Empty for a month number outside 1..12, a
// year beyond ICU's range, or when ICU cannot build its Korean calendar.
std::optional<Moment> LunarToSolar(int year, int month, int day, bool leapWanted);

// 0 (Sunday) .. 6 (Saturday).
int WeekdayIndex(const Moment& date);
// 0..27 into MansionName.
int MansionIndex(const Moment& date);

// Display names (UTF-8).
extern const int64_t kSolarTermMinutes[25];
const char* SolarTermName(int index);   // 0..24
const char* SexagenaryName(int index);  // 0..59, "甲子" .. "癸亥"
const char* WeekdayName(int index);     // 0..6, "일요일" ..
const char* MansionName(int index);     // 0..27

}  // namespace calendar
