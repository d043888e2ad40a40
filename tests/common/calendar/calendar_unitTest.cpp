// Calendar arithmetic: day counts, sexagenary names, solar terms, moons and the
// solar/lunar conversions against known dates and against ICU for two centuries.
#include "common/calendar/calendar_unit.h"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/utypes.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using calendar::LunarDate;
using calendar::Moment;

std::string text(const Moment& m) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", m.year, m.month, m.day, m.hour,
                m.minute);
  return buf;
}

struct SolarLunar {
  Moment solar;
  LunarDate lunar;
};

TEST(CalendarDays, LeapRuleAndDayCounts) {
  struct Case {
    int year;
    bool leap;
  };
  for (const Case& c : std::vector<Case>{{1900, false}, {2000, true}, {2024, true},
                                         {2100, false}, {2400, true}, {4000, false},
                                         {0, false}, {-4, true}, {-100, false}, {2023, false}}) {
    EXPECT_EQ(calendar::IsLeapYear(c.year), c.leap) << c.year;
  }
  EXPECT_EQ(calendar::DayOfYear(2024, 3, 1), 61);
  EXPECT_EQ(calendar::DayOfYear(2100, 3, 1), 60);
  EXPECT_EQ(calendar::DaysBetween({2024, 2, 10}, {1995, 12, 31}), 10268);
  EXPECT_EQ(calendar::DaysBetween({1995, 12, 31}, {2024, 2, 10}), -10268);
  EXPECT_EQ(calendar::DaysBetween({2101, 1, 1}, {2100, 1, 1}), 365);
  EXPECT_EQ(calendar::DaysBetween({4001, 1, 1}, {4000, 1, 1}), 365);
  // 1001 years holding 251 - 11 + 3 - 1 leap years (years -800, -400 and 0 by 400; 0 by 4000).
  EXPECT_EQ(calendar::DaysBetween({1, 1, 1}, {-1000, 1, 1}), 1001 * 365 + 242);
  EXPECT_EQ(calendar::MinutesBetween({2024, 1, 1, 0, 5}, {2023, 12, 31, 23, 50}), 15);
}

TEST(CalendarDays, DateFromMinutesInvertsMinutesBetween) {
  const Moment ref{1996, 2, 4, 22, 8};
  for (int64_t offset : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{1440 * 366},
                         int64_t{-525949} * 130, int64_t{525949} * 97 + 17}) {
    const Moment t = calendar::DateFromMinutes(ref, offset);
    EXPECT_EQ(calendar::MinutesBetween(ref, t), offset) << offset << " " << text(t);
  }
  EXPECT_EQ(text(calendar::DateFromMinutes({2000, 3, 1, 0, 0}, 1)), "2000-02-29 23:59");
  EXPECT_EQ(text(calendar::DateFromMinutes({2100, 3, 1, 0, 0}, 1)), "2100-02-28 23:59");
}

TEST(CalendarLunar, KnownDates) {
  const std::vector<SolarLunar> cases = {
      {{2024, 2, 10}, {2024, 1, 1, false, false}},
      {{2024, 2, 9}, {2023, 12, 30, false, true}},
      {{2023, 3, 22}, {2023, 2, 1, true, false}},
      {{2017, 6, 24}, {2017, 5, 1, true, false}},
      {{2020, 5, 23}, {2020, 4, 1, true, false}},
      {{2000, 1, 1}, {1999, 11, 25, false, true}},
  };
  for (const SolarLunar& c : cases) {
    const LunarDate got = calendar::SolarToLunar(c.solar);
    EXPECT_EQ(got.year, c.lunar.year) << text(c.solar);
    EXPECT_EQ(got.month, c.lunar.month) << text(c.solar);
    EXPECT_EQ(got.day, c.lunar.day) << text(c.solar);
    EXPECT_EQ(got.leap, c.lunar.leap) << text(c.solar);
    // The long-month flag is given only for some of the dates.
    if (c.lunar.longMonth) {
      EXPECT_TRUE(got.longMonth) << text(c.solar);
    }
  }
  EXPECT_FALSE(calendar::SolarToLunar({2024, 2, 10}).longMonth);
}

TEST(CalendarLunar, LunarToSolarPicksOrdinaryOrLeapMonth) {
  struct Case {
    int year, month, day;
    bool leap;
    Moment solar;
  };
  const std::vector<Case> cases = {
      {2023, 2, 1, false, {2023, 2, 20}}, {2023, 2, 1, true, {2023, 3, 22}},
      {2024, 1, 1, false, {2024, 2, 10}}, {2024, 12, 30, false, {2025, 1, 29}},
      {2017, 5, 1, true, {2017, 6, 24}},  {2020, 4, 1, true, {2020, 5, 23}},
      {2024, 1, 1, true, {2024, 2, 10}},  // no leap month: the ordinary one
  };
  for (const Case& c : cases) {
    const auto got = calendar::LunarToSolar(c.year, c.month, c.day, c.leap);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(text(*got), text(c.solar)) << c.year << "/" << c.month << "/" << c.day;
  }
  EXPECT_FALSE(calendar::LunarToSolar(2024, 13, 1, false).has_value());
}

TEST(CalendarMoons, NewAndFullMoonsAndTermsOfFebruary2024) {
  const calendar::Moons moons = calendar::NewAndFullMoons({2024, 2, 10});
  EXPECT_EQ(text(moons.newMoon), "2024-02-10 08:24");
  EXPECT_EQ(text(moons.nextNewMoon), "2024-03-10 18:15");
  EXPECT_EQ(text(moons.fullMoon), "2024-02-24 21:29");

  const calendar::MonthTerms terms = calendar::SolarTermsOfMonth({2024, 2, 10, 23, 25});
  EXPECT_EQ(terms.first.index, 0);
  EXPECT_EQ(terms.middle.index, 1);
  EXPECT_EQ(terms.next.index, 2);
  EXPECT_EQ(text(terms.first.moment), "2024-02-04 17:00");
  EXPECT_EQ(text(terms.middle.moment), "2024-02-19 12:55");
  EXPECT_EQ(text(terms.next.moment), "2024-03-05 11:03");
  EXPECT_STREQ(calendar::SolarTermName(terms.middle.index), "우수");
  EXPECT_EQ(calendar::WeekdayIndex({2024, 2, 10}), 6);
}

TEST(CalendarSexagenary, PillarsAtKnownMoments) {
  struct Case {
    Moment moment;
    const char *year, *month, *day;
  };
  const std::vector<Case> cases = {
      {{2000, 1, 1, 23, 25}, "己卯", "丙子", "戊午"},
      {{2024, 2, 4, 16, 59}, "癸卯", nullptr, nullptr},
      {{2024, 2, 4, 17, 0}, "甲辰", "丙寅", nullptr},
      {{1996, 2, 4, 22, 8}, "乙亥", nullptr, "辛未"},
      {{1996, 2, 4, 22, 9}, "丙子", "庚寅", "辛未"},
  };
  for (const Case& c : cases) {
    const calendar::Sexagenary s = calendar::SexagenaryOfMoment(c.moment);
    EXPECT_STREQ(calendar::SexagenaryName(s.year), c.year) << text(c.moment);
    if (c.month) {
      EXPECT_STREQ(calendar::SexagenaryName(s.month), c.month) << text(c.moment);
    }
    if (c.day) {
      EXPECT_STREQ(calendar::SexagenaryName(s.day), c.day) << text(c.moment);
    }
  }
}

TEST(CalendarSexagenary, HalfPastElevenTakesTheNextDayAndRatHour) {
  const calendar::Sexagenary before = calendar::SexagenaryOfMoment({2024, 5, 1, 23, 29});
  const calendar::Sexagenary after = calendar::SexagenaryOfMoment({2024, 5, 1, 23, 30});
  const calendar::Sexagenary nextDay = calendar::SexagenaryOfMoment({2024, 5, 2, 0, 10});
  EXPECT_EQ(before.hour % 12, 11);  // 亥
  EXPECT_EQ(after.hour % 12, 0);    // 子
  EXPECT_EQ(after.day, nextDay.day);
  EXPECT_EQ(after.day, (before.day + 1) % 60);
  EXPECT_EQ(after.hour, nextDay.hour);
  // Branches change at half past odd hours.
  EXPECT_EQ(calendar::SexagenaryOfMoment({2024, 5, 2, 1, 29}).hour % 12, 0);
  EXPECT_EQ(calendar::SexagenaryOfMoment({2024, 5, 2, 1, 30}).hour % 12, 1);
  EXPECT_EQ(calendar::SexagenaryOfMoment({2024, 5, 2, 14, 0}).hour % 12, 7);
}

TEST(CalendarNames, WeekdayAndMansionCycles) {
  EXPECT_EQ(calendar::WeekdayIndex({1996, 2, 4}), 0);
  EXPECT_EQ(calendar::WeekdayIndex({1996, 2, 3}), 6);
  EXPECT_EQ(calendar::MansionIndex({1996, 2, 4}), 17);
  EXPECT_STREQ(calendar::MansionName(17), "昴");
  EXPECT_EQ(calendar::MansionIndex({1996, 2, 15}), 0);
  EXPECT_EQ(calendar::MansionIndex({1996, 2, 14}), 27);
  EXPECT_STREQ(calendar::SexagenaryName(0), "甲子");
  EXPECT_STREQ(calendar::SexagenaryName(59), "癸亥");
}

// ICU's own answers for a run of days, read another way than the program
// does: a calendar on Seoul time set at local noon, the year from ICU's count
// of sexagenary cycles, and a month long when a 30th day of it comes up.
std::vector<LunarDate> icuLunarDays(const Moment& first, int64_t days) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> gregorian(icu::Calendar::createInstance(
      icu::TimeZone::createTimeZone("Asia/Seoul"), icu::Locale("ko_KR@calendar=gregorian"),
      status));
  std::unique_ptr<icu::Calendar> korean(icu::Calendar::createInstance(
      icu::TimeZone::createTimeZone("Asia/Seoul"), icu::Locale("ko_KR@calendar=dangi"), status));
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::vector<LunarDate> lunar(days);
  for (int64_t i = 0; i < days && U_SUCCESS(status); ++i) {
    const Moment solar = calendar::AddDays(first, i);
    gregorian->clear();
    gregorian->set(solar.year, solar.month - 1, solar.day, 12, 0, 0);
    korean->setTime(gregorian->getTime(status), status);
    // Cycle 1 year 1 is 2637 BC, the first 甲子 year of the count.
    const int cycles = korean->get(UCAL_ERA, status) - 1;
    lunar[i].year = cycles * 60 + korean->get(UCAL_YEAR, status) - 2637;
    lunar[i].month = korean->get(UCAL_MONTH, status) + 1;
    lunar[i].day = korean->get(UCAL_DATE, status);
    lunar[i].leap = korean->get(UCAL_IS_LEAP_MONTH, status) == 1;
    if (lunar[i].day == 30) {
      for (int64_t j = i - 29; j <= i; ++j) lunar[j].longMonth = true;
    }
  }
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return lunar;
}

std::string text(const LunarDate& l) {
  return std::to_string(l.year) + "/" + std::to_string(l.month) + (l.leap ? "L" : "") + "/" +
         std::to_string(l.day) + (l.longMonth ? " long" : " short");
}

// Every day of two centuries has ICU's lunar date and converts back to itself.
TEST(CalendarLunar, EveryDayFrom1900To2100AgreesWithIcuAndRoundTrips) {
  const Moment first{1900, 1, 1};  // lunar 1899/12/1: the sweep starts on a first day
  const int64_t days = calendar::DaysBetween({2100, 12, 31}, first) + 1;
  // A month's length shows only at its end: read on a month past the sweep.
  const std::vector<LunarDate> expected = icuLunarDays(first, days + 30);
  ASSERT_EQ(expected.front().day, 1);
  int failures = 0;
  for (int64_t i = 0; i < days && failures < 5; ++i) {
    const Moment solar = calendar::AddDays(first, i);
    const LunarDate lunar = calendar::SolarToLunar(solar);
    const auto back = calendar::LunarToSolar(lunar.year, lunar.month, lunar.day, lunar.leap);
    if (lunar != expected[i] || !back || !back->sameDate(solar)) {
      ++failures;
      ADD_FAILURE() << text(solar) << " -> " << text(lunar) << " (ICU " << text(expected[i])
                    << ") -> " << (back ? text(*back) : "none");
    }
  }
}

// Days where a new moon lies near midnight or the leap month is disputed: the
// astronomical reckoning settles them.
TEST(CalendarLunar, NearMidnightNewMoonsAndRareLeapMonths) {
  const std::vector<SolarLunar> cases = {
      {{1903, 10, 19}, {1903, 8, 29, false, false}},
      {{1903, 10, 20}, {1903, 9, 1, false, true}},  // not the 30th of month 8
      {{1903, 11, 18}, {1903, 9, 30, false, true}},
      {{1922, 6, 25}, {1922, 5, 1, true, false}},    // 1922 leaps after month 5
      {{2033, 8, 25}, {2033, 8, 1, false, false}},   // not a leap month 7
      {{2033, 12, 22}, {2033, 11, 1, true, false}},  // 2033 leaps after month 11
  };
  for (const SolarLunar& c : cases) {
    EXPECT_EQ(text(calendar::SolarToLunar(c.solar)), text(c.lunar)) << text(c.solar);
    const LunarDate& l = c.lunar;
    const auto back = calendar::LunarToSolar(l.year, l.month, l.day, l.leap);
    ASSERT_TRUE(back.has_value()) << text(c.lunar);
    EXPECT_EQ(text(*back), text(c.solar)) << text(c.lunar);
  }
  // 2033 has no leap month 7: asking for one gives the ordinary month.
  EXPECT_EQ(text(*calendar::LunarToSolar(2033, 7, 1, true)), "2033-07-26 00:00");
}

// The new moon shown for a month is the one nearest its first day, also when
// the series puts it just after midnight of that day.
TEST(CalendarMoons, OpeningNewMoonBelongsToTheLunarMonth) {
  for (const Moment& day : {Moment{1903, 10, 20}, Moment{1903, 11, 18}}) {
    const calendar::Moons moons = calendar::NewAndFullMoons(day);
    EXPECT_EQ(text(moons.newMoon), "1903-10-21 00:05") << text(day);
    EXPECT_EQ(text(moons.fullMoon), "1903-11-05 14:37") << text(day);
    EXPECT_EQ(text(moons.nextNewMoon), "1903-11-19 14:02") << text(day);
  }
  EXPECT_EQ(text(calendar::NewAndFullMoons({1903, 10, 19}).nextNewMoon), "1903-10-21 00:05");
}

}  // namespace
