// Calendar arithmetic: day counts, sexagenary names, solar terms, moons and the
// solar/lunar conversions against known dates, plus a two-century round trip.
#include "common/calendar_unit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using calendar::LunarDate;
using calendar::Moment;

// Checks day counts, lunar conversions, moons, solar terms and cycle names against fixed answers,
// then sends each day of 1900 to 2100 through both lunar conversions. Moments are mostly compared
// through this helper, as text to the minute, so a mismatch prints readable dates. The sweep holds
// no expected lunar dates and proves just that the two conversions undo each other; an error
// shared by both directions can show up only in the known-date tables.
std::string text(const Moment& m) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", m.year, m.month, m.day, m.hour,
                m.minute);
  return buf;
}

TEST(CalendarDays, LeapRuleAndDayCounts) {
  struct Case {
    int year;
    bool leap;
  };
  // Multiples of 4000 are common years here, beyond the usual 4/100/400 rule: 2400 is leap, but
  // 4000 and 0 are not. Negative years follow the same divisions.
  for (const Case& c : std::vector<Case>{{1900, false}, {2000, true}, {2024, true},
                                         {2100, false}, {2400, true}, {4000, false},
                                         {0, false}, {-4, true}, {-100, false}, {2023, false}}) {
    EXPECT_EQ(calendar::IsLeapYear(c.year), c.leap) << c.year;
  }
  // 31 + 29 + 1 = 61 in a leap year; 2100 has a 28-day February, hence 60 below.
  EXPECT_EQ(calendar::DayOfYear(2024, 3, 1), 61);
  EXPECT_EQ(calendar::DayOfYear(2100, 3, 1), 60);
  // The result is the first date minus the second, so swapping the arguments flips the sign.
  EXPECT_EQ(calendar::DaysBetween({2024, 2, 10}, {1995, 12, 31}), 10268);
  EXPECT_EQ(calendar::DaysBetween({1995, 12, 31}, {2024, 2, 10}), -10268);
  EXPECT_EQ(calendar::DaysBetween({2101, 1, 1}, {2100, 1, 1}), 365);
  EXPECT_EQ(calendar::DaysBetween({4001, 1, 1}, {4000, 1, 1}), 365);
  // 1001 years holding 251 - 11 + 3 - 1 leap years (years -800, -400 and 0 by 400; 0 by 4000).
  EXPECT_EQ(calendar::DaysBetween({1, 1, 1}, {-1000, 1, 1}), 1001 * 365 + 242);
  EXPECT_EQ(calendar::MinutesBetween({2024, 1, 1, 0, 5}, {2023, 12, 31, 23, 50}), 15);
}

// The offset is counted backwards from ref: a positive one gives an earlier moment. For example,
// 1440 * 366 minutes before 1996-02-04 22:08 is 1995-02-03 22:08.
TEST(CalendarDays, DateFromMinutesInvertsMinutesBetween) {
  const Moment ref{1996, 2, 4, 22, 8};
  for (int64_t offset : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{1440 * 366},
                         int64_t{-525949} * 130, int64_t{525949} * 97 + 17}) {
    const Moment t = calendar::DateFromMinutes(ref, offset);
    EXPECT_EQ(calendar::MinutesBetween(ref, t), offset) << offset << " " << text(t);
  }
  // One minute before 1 March lands on the last day of February, which shows whether the century
  // rule is applied when stepping back.
  EXPECT_EQ(text(calendar::DateFromMinutes({2000, 3, 1, 0, 0}, 1)), "2000-02-29 23:59");
  EXPECT_EQ(text(calendar::DateFromMinutes({2100, 3, 1, 0, 0}, 1)), "2100-02-28 23:59");
}

TEST(CalendarLunar, KnownDates) {
  struct Case {
    Moment solar;
    LunarDate lunar;
  };
  // The two flags are leap, then longMonth: {2023, 2, 1, true, false} opens the leap second month.
  // A false longMonth here means not checked, so the fields are compared one by one.
  const std::vector<Case> cases = {
      {{2024, 2, 10}, {2024, 1, 1, false, false}},
      {{2024, 2, 9}, {2023, 12, 30, false, true}},
      {{2023, 3, 22}, {2023, 2, 1, true, false}},
      {{2017, 6, 24}, {2017, 5, 1, true, false}},
      {{2020, 5, 23}, {2020, 4, 1, true, false}},
      {{2000, 1, 1}, {1999, 11, 25, false, true}},
  };
  for (const Case& c : cases) {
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
  // This month is short: it runs from 10 February to 9 March 2024, 29 days.
  EXPECT_FALSE(calendar::SolarToLunar({2024, 2, 10}).longMonth);
}

TEST(CalendarLunar, LunarToSolarPicksOrdinaryOrLeapMonth) {
  struct Case {
    int year, month, day;
    bool leap;
    Moment solar;
  };
  // The leap flag alone separates the first two rows, whose solar dates lie 30 days apart. Lunar
  // 2024/12/30 falls in solar 2025, so the years need not match.
  const std::vector<Case> cases = {
      {2023, 2, 1, false, {2023, 2, 20}}, {2023, 2, 1, true, {2023, 3, 22}},
      {2024, 1, 1, false, {2024, 2, 10}}, {2024, 12, 30, false, {2025, 1, 29}},
      {2017, 5, 1, true, {2017, 6, 24}},  {2020, 4, 1, true, {2020, 5, 23}},
      {2024, 1, 1, true, {2024, 2, 10}},  // no leap month: the ordinary one
  };
  for (const Case& c : cases) {
    const auto got = calendar::LunarToSolar(c.year, c.month, c.day, c.leap);
    // Ends the test before an empty result could be dereferenced below.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(text(*got), text(c.solar)) << c.year << "/" << c.month << "/" << c.day;
  }
  // An impossible month number gives no date, unlike a missing leap month, which falls back to the
  // ordinary one.
  EXPECT_FALSE(calendar::LunarToSolar(2024, 13, 1, false).has_value());
}

TEST(CalendarMoons, NewAndFullMoonsAndTermsOfFebruary2024) {
  const calendar::Moons moons = calendar::NewAndFullMoons({2024, 2, 10});
  EXPECT_EQ(text(moons.newMoon), "2024-02-10 08:24");
  EXPECT_EQ(text(moons.nextNewMoon), "2024-03-10 18:15");
  EXPECT_EQ(text(moons.fullMoon), "2024-02-24 21:29");

  // The 10th lies between the first and middle terms; next is the term that opens the following
  // month.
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
  // A nullptr pillar is not checked. The paired rows sit one minute apart around the term that
  // opens the year: at 16:59 on 2024-02-04 the old year pillar still holds, at 17:00 the new one
  // starts. The day pillar does not move with it.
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
  // The remainder by 12 reduces an index in the cycle of 60 to its branch, 0 to 11.
  EXPECT_EQ(before.hour % 12, 11);  // 亥
  EXPECT_EQ(after.hour % 12, 0);    // 子
  EXPECT_EQ(after.day, nextDay.day);
  EXPECT_EQ(after.day, (before.day + 1) % 60);
  EXPECT_EQ(after.hour, nextDay.hour);
  // Branches change at half past odd hours.
  EXPECT_EQ(calendar::SexagenaryOfMoment({2024, 5, 2, 1, 29}).hour % 12, 0);
  EXPECT_EQ(calendar::SexagenaryOfMoment({2024, 5, 2, 1, 30}).hour % 12, 1);
  // 14:00 is 14.5 hours after the 23:30 start of branch 0; at two hours each, that is branch 7.
  EXPECT_EQ(calendar::SexagenaryOfMoment({2024, 5, 2, 14, 0}).hour % 12, 7);
}

TEST(CalendarNames, WeekdayAndMansionCycles) {
  EXPECT_EQ(calendar::WeekdayIndex({1996, 2, 4}), 0);
  EXPECT_EQ(calendar::WeekdayIndex({1996, 2, 3}), 6);
  // The cycle has 28 places: from 17 on the 4th, ten days reach 27 on the 14th, and the 15th wraps
  // to 0.
  EXPECT_EQ(calendar::MansionIndex({1996, 2, 4}), 17);
  EXPECT_STREQ(calendar::MansionName(17), "昴");
  EXPECT_EQ(calendar::MansionIndex({1996, 2, 15}), 0);
  EXPECT_EQ(calendar::MansionIndex({1996, 2, 14}), 27);
  EXPECT_STREQ(calendar::SexagenaryName(0), "甲子");
  EXPECT_STREQ(calendar::SexagenaryName(59), "癸亥");
}

// Every day of two centuries converts to lunar and back to itself. The days are
// shared out over the machine's cores: each conversion searches the moons.
TEST(CalendarLunar, EveryDayFrom1900To2100RoundTrips) {
  const Moment first{1900, 1, 1};
  // The difference leaves out one end, so 1 is added to take in 2100-12-31.
  const int64_t days = calendar::DaysBetween({2100, 12, 31}, first) + 1;
  std::atomic<int64_t> nextDay{0};
  std::atomic<int> failures{0};
  std::mutex firstFailureLock;
  std::string firstFailure;
  auto worker = [&] {
    // The atomic increment hands each index to exactly one thread, and a worker stops at its first
    // index past the end.
    for (int64_t i = nextDay++; i < days; i = nextDay++) {
      const Moment solar = calendar::AddDays(first, i);
      const LunarDate lunar = calendar::SolarToLunar(solar);
      const auto back = calendar::LunarToSolar(lunar.year, lunar.month, lunar.day, lunar.leap);
      if (!back || !back->sameDate(solar)) {
        // The thread that raises the count from 0 records its message; with several threads that
        // need not be the earliest failing day.
        if (failures++ == 0) {
          std::lock_guard<std::mutex> lock(firstFailureLock);
          firstFailure = text(solar) + " -> " + std::to_string(lunar.year) + "/" +
                         std::to_string(lunar.month) + (lunar.leap ? "L" : "") + "/" +
                         std::to_string(lunar.day) + " -> " + (back ? text(*back) : "none");
        }
      }
    }
  };
  std::vector<std::thread> threads;
  // hardware_concurrency may return 0 when the count is unknown; without the minimum of 1 no day
  // would be tested and the test would pass.
  const unsigned n = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
  // Joining must come before the check: the workers use these locals by reference and may still be
  // writing firstFailure.
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0) << firstFailure;
}

}  // namespace
