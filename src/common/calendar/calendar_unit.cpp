// Perpetual-calendar arithmetic: day counts, sexagenary cycle, solar terms, moon
// searches, and the solar/lunar conversions handed to KoreanLunar.
#include "common/calendar/calendar_unit.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace calendar {
namespace {

constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Brings a remainder taken with the dividend's sign into 0..m-1.
int64_t wrap(int64_t value, int64_t m) {
  int64_t r = value % m;
  return r < 0 ? r + m : r;
}

// Days from 1 January of year 1 to 1 January of `year`. The inclusion-exclusion
// of the multiples of 4, 100, 400 and 4000 counts exactly the leap years before
// `year`, for negative years too, so no year-by-year walk is needed.
int64_t daysBeforeYear(int64_t year) {
  const int64_t y = year - 1;
  return 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) - floorDiv(y, 4000);
}

int64_t dayNumber(const Moment& date) {
  return daysBeforeYear(date.year) + DayOfYear(date.year, date.month, date.day) - 1;
}

Moment dateOfDayNumber(int64_t n) {
  int64_t year = 1 + static_cast<int64_t>(std::floor(static_cast<long double>(n) / 365.2425L));
  while (daysBeforeYear(year) > n) --year;
  while (daysBeforeYear(year + 1) <= n) ++year;
  int rest = static_cast<int>(n - daysBeforeYear(year));  // 0-based day of year
  Moment date;
  date.year = static_cast<int>(year);
  date.month = 1;
  while (rest >= DaysInMonth(date.year, date.month)) {
    rest -= DaysInMonth(date.year, date.month);
    ++date.month;
  }
  date.day = rest + 1;
  return date;
}

int64_t minuteNumber(const Moment& m) {
  return dayNumber(m) * 1440 + m.hour * 60 + m.minute;
}

Moment momentOfMinuteNumber(int64_t minutes) {
  Moment m = dateOfDayNumber(floorDiv(minutes, 1440));
  const int64_t inDay = wrap(minutes, 1440);
  m.hour = static_cast<int>(inDay / 60);
  m.minute = static_cast<int>(inDay % 60);
  return m;
}

// Minutes since the latest mean start of spring, given m = minutes from the
// moment to the epoch. At the epoch minute itself this is 0.
int64_t minutesIntoSolarYear(int64_t m) { return wrap(-m, kMeanYearMinutes); }

int solarMonthOf(int64_t w) {
  int i = 0;
  while (i < 11 && kSolarTermMinutes[2 * i + 2] <= w) ++i;
  return i;
}

// --- moons ---------------------------------------------------------------

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kHourStep = 0.04166666666L;
constexpr long double kMinuteStep = 0.000694444L;
constexpr Moment kMoonBase{1995, 12, 31, 0, 0};

long double normalizeDegrees(long double x) {
  x -= 360.0L * std::trunc(x / 360.0L);
  while (x < 0.0L) x += 360.0L;
  while (x >= 360.0L) x -= 360.0L;
  return x;
}

long double sinDeg(long double degrees) { return std::sin(degrees * kPi / 180.0L); }

// Day value of the series to Korean local time (nine hours ahead of UT).
Moment momentOfDayValue(long double d) {
  const auto minutes = static_cast<int64_t>(std::trunc((d + 0.375L) * 1440.0L));
  return DateFromMinutes(kMoonBase, -minutes);
}

long double dayValueOf(const Moment& date) {
  return static_cast<long double>(DaysBetween(date, kMoonBase));
}

// The plain searches step d until the elongation crosses a threshold. The
// elongation grows by 10.8 to 13.6 degrees a day whatever the terms, so over the
// hours one such search covers it moves one way only: the first step past the
// threshold can be found by doubling and halving the step count, on the very
// same accumulated d values the plain loop would visit. `passed` must turn true
// at the crossing and stay true over that stretch; `stops` is the plain loop's
// stop condition, checked at the step found (the plain loop is the fallback).
template <class Passed, class Stops>
long double stepToCrossing(long double d, long double step, Passed passed, Stops stops) {
  std::vector<long double> seq{d};
  auto at = [&](size_t k) {
    while (seq.size() <= k) seq.push_back(seq.back() + step);
    return seq[k];
  };
  size_t hi = 0;
  size_t lo = 0;
  if (!passed(MoonSunElongation(at(0)))) {
    hi = 1;
    while (!passed(MoonSunElongation(at(hi)))) {
      lo = hi;
      hi *= 2;
      if (hi > (size_t{1} << 16)) break;
    }
    while (hi - lo > 1) {
      const size_t mid = lo + (hi - lo) / 2;
      (passed(MoonSunElongation(at(mid))) ? hi : lo) = mid;
    }
  }
  if (hi <= (size_t{1} << 16) && stops(MoonSunElongation(at(hi)))) return at(hi);
  while (!stops(MoonSunElongation(d))) d += step;
  return d;
}

long double searchNextNewMoon(long double d, long double firstThreshold) {
  while (MoonSunElongation(d) < firstThreshold) d += 1.0L;
  // while E < 359: d += an hour
  d = stepToCrossing(
      d, kHourStep, [](long double e) { return e >= 359.0L || e < 180.0L; },
      [](long double e) { return e >= 359.0L; });
  // while E > 0.01: d += a minute
  d = stepToCrossing(
      d, kMinuteStep, [](long double e) { return e < 180.0L; },
      [](long double e) { return e <= 0.01L; });
  return d;
}

long double searchPreviousNewMoon(long double d) {
  while (MoonSunElongation(d) > 13.5L) d -= 1.0L;
  // while E > 1: d -= an hour
  d = stepToCrossing(
      d, -kHourStep, [](long double e) { return e <= 1.0L || e >= 180.0L; },
      [](long double e) { return e <= 1.0L; });
  // while E < 359.99: d -= a minute
  d = stepToCrossing(
      d, -kMinuteStep, [](long double e) { return e >= 180.0L; },
      [](long double e) { return e >= 359.99L; });
  return d;
}

struct NewMoons {
  Moment previous;
  Moment next;
};

// The new moon opening the lunar month of `date` and the one after it.
NewMoons newMoonsAround(const Moment& date) {
  const long double h = dayValueOf(date);
  const long double p = searchPreviousNewMoon(h);
  long double q = searchNextNewMoon(h, 346.5L);
  NewMoons moons{momentOfDayValue(p), momentOfDayValue(q)};
  // A new moon later on the date itself already opens the date's month.
  if (moons.next.month == date.month && moons.next.day == date.day) {
    moons.previous = moons.next;
    q = searchNextNewMoon(q, 347.0L);
    moons.next = momentOfDayValue(q);
  }
  return moons;
}

Moment fullMoonAfter(const Moment& newMoon) {
  long double d = dayValueOf(newMoon) + 12.0L;
  while (MoonSunElongation(d) < 166.5L) d += 1.0L;
  while (MoonSunElongation(d) < 179.0L) d += kHourStep;
  while (MoonSunElongation(d) < 179.99L) d += kMinuteStep;
  return momentOfDayValue(d);
}

// The new moons around the lunar month whose first day is `first`. The series
// may put the opening new moon a day after that day (just past midnight, or in
// years when Korea kept another time than the series' nine hours); then the
// search starts from the day after.
NewMoons newMoonsOpening(const Moment& first) {
  const NewMoons moons = newMoonsAround(first);
  if (DaysBetween(first, moons.previous) <= 1) return moons;
  return newMoonsAround(AddDays(first, 1));
}

constexpr Moment kDayZero{1970, 1, 1};  // day 0 of KoreanLunar's day count

}  // namespace

const int64_t kSolarTermMinutes[25] = {
    0,      21355,  42843,  64498,  86335,  108366, 130578, 152958, 175471,
    198077, 220728, 243370, 265955, 288432, 310767, 332928, 354903, 376685,
    398290, 419736, 441060, 462295, 483493, 504693, 525949};

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) && year % 4000 != 0;
}

int DaysInMonth(int year, int month) {
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDaysInMonth[month - 1];
}

int DayOfYear(int year, int month, int day) {
  int n = day;
  for (int m = 1; m < month; ++m) n += DaysInMonth(year, m);
  return n;
}

int64_t DaysBetween(const Moment& date1, const Moment& date2) {
  return dayNumber(date1) - dayNumber(date2);
}

int64_t MinutesBetween(const Moment& moment1, const Moment& moment2) {
  return DaysBetween(moment1, moment2) * 1440 + (moment1.hour - moment2.hour) * 60 +
         (moment1.minute - moment2.minute);
}

Moment DateFromMinutes(const Moment& reference, int64_t offset) {
  return momentOfMinuteNumber(minuteNumber(reference) - offset);
}

Moment AddDays(const Moment& date, int64_t days) {
  Moment m = dateOfDayNumber(dayNumber(date) + days);
  m.hour = date.hour;
  m.minute = date.minute;
  return m;
}

Sexagenary SexagenaryOfMoment(const Moment& moment) {
  Sexagenary s;
  const int64_t m = MinutesBetween(kSpringEpoch, moment);
  const int64_t t = DaysBetween(Moment{1996, 2, 4}, moment);

  s.meanYears = m / kMeanYearMinutes + (m >= 0 ? 1 : 0);
  s.year = static_cast<int>(wrap(12 - s.meanYears % 60, 60));

  const int solarMonth = solarMonthOf(minutesIntoSolarYear(m));
  s.month = solarMonth + (s.year % 10 % 5) * 12 + 2;
  if (s.month > 59) s.month -= 60;

  s.day = static_cast<int>(wrap(7 - t % 60, 60));

  // Two-hour branches start at half past odd hours; from 23:30 the next day's
  // 子 hour has begun.
  int branch = 0;
  const int h = moment.hour;
  if (h != 0) {
    if (h % 2 == 0) {
      branch = h / 2;
    } else {
      branch = moment.minute >= 30 ? (h + 1) / 2 : (h - 1) / 2;
    }
  }
  if (branch == 12) {
    branch = 0;
    s.day = (s.day + 1) % 60;
  }
  s.hour = branch + (s.day % 10 % 5) * 12;
  return s;
}

MonthTerms SolarTermsOfMonth(const Moment& moment) {
  const int64_t m = MinutesBetween(kSpringEpoch, moment);
  const int64_t w = minutesIntoSolarYear(m);
  const int i = solarMonthOf(w);
  const int64_t springBeforeEpoch = m + w;  // minutes from that start of spring to the epoch
  auto term = [&](int index) {
    return SolarTerm{index, DateFromMinutes(kSpringEpoch,
                                            springBeforeEpoch - kSolarTermMinutes[index])};
  };
  return MonthTerms{term(2 * i), term(2 * i + 1), term(2 * i + 2)};
}

long double MoonSunElongation(long double d) {
  const long double L = 0.98564736L * d + 278.956807L;
  const long double P = 0.00004708L * d + 282.869498L;
  const long double M = L - P;
  const long double sun = normalizeDegrees(L + 1.919L * sinDeg(M) + 0.02L * sinDeg(2.0L * M));

  const long double Lm = 13.17639648L * d + 27.836584L;
  const long double Pm = 0.11140356L * d + 280.425774L;
  const long double Mm = Lm - Pm;
  const long double Nm = 202.489407L - 0.05295377L * d;
  const long double F2 = 2.0L * (Lm - Nm);
  const long double moon = normalizeDegrees(
      Lm + 5.068889L * sinDeg(Mm) + 0.146111L * sinDeg(2.0L * Mm) + 0.01L * sinDeg(3.0L * Mm) -
      0.238056L * sinDeg(M) - 0.087778L * sinDeg(Mm + M) + 0.048889L * sinDeg(Mm - M) -
      0.129722L * sinDeg(F2) - 0.011111L * sinDeg(F2 - Mm) - 0.012778L * sinDeg(F2 + Mm));
  return normalizeDegrees(moon - sun);
}

Moons NewAndFullMoons(const Moment& date) {
  NewMoons n = newMoonsAround(date);
  const LunarDate lunar = SolarToLunar(date);
  if (lunar.day > 0) {
    const Moment first = AddDays(date, 1 - lunar.day);
    if (!n.previous.sameDate(first)) n = newMoonsOpening(first);
  }
  return Moons{n.previous, fullMoonAfter(n.previous), n.next};
}

LunarDate SolarToLunar(const Moment& date) {
  return KoreanLunarDate(DaysBetween(date, kDayZero)).value_or(LunarDate{});
}

std::optional<Moment> LunarToSolar(int year, int month, int day, bool leapWanted) {
  std::optional<int64_t> first;
  if (leapWanted) first = KoreanLunarMonthStart(year, month, true);
  if (!first) first = KoreanLunarMonthStart(year, month, false);
  if (!first) return std::nullopt;
  return AddDays(kDayZero, *first + day - 1);
}

int WeekdayIndex(const Moment& date) {
  return static_cast<int>(wrap(DaysBetween(date, Moment{1996, 2, 4}), 7));
}

int MansionIndex(const Moment& date) {
  const int64_t n = wrap(DaysBetween(date, Moment{1996, 2, 4}), 28);
  return static_cast<int>(wrap(n - 11, 28));
}

const char* SolarTermName(int index) {
  static const char* const names[25] = {
      "입춘", "우수", "경칩", "춘분", "청명", "곡우", "입하", "소만", "망종",
      "하지", "소서", "대서", "입추", "처서", "백로", "추분", "한로", "상강",
      "입동", "소설", "대설", "동지", "소한", "대한", "입춘"};
  return names[index];
}

const char* SexagenaryName(int index) {
  static const char* const stems[10] = {"甲", "乙", "丙", "丁", "戊",
                                        "己", "庚", "辛", "壬", "癸"};
  static const char* const branches[12] = {"子", "丑", "寅", "卯", "辰", "巳",
                                           "午", "未", "申", "酉", "戌", "亥"};
  static const auto names = [] {
    struct Table {
      char text[60][8];
    } t{};
    for (int i = 0; i < 60; ++i) {
      std::snprintf(t.text[i], sizeof t.text[i], "%s%s", stems[i % 10], branches[i % 12]);
    }
    return t;
  }();
  return names.text[index];
}

const char* WeekdayName(int index) {
  static const char* const names[7] = {"일요일", "월요일", "화요일", "수요일",
                                       "목요일", "금요일", "토요일"};
  return names[index];
}

const char* MansionName(int index) {
  static const char* const names[28] = {"角", "亢", "저", "房", "心", "尾", "箕",
                                        "斗", "牛", "女", "虛", "危", "室", "壁",
                                        "奎", "누", "胃", "昴", "畢", "자", "參",
                                        "井", "鬼", "柳", "星", "張", "翼", "진"};
  return names[index];
}

}  // namespace calendar
