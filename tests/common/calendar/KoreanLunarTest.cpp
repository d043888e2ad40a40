// The ICU-backed lunar calendar: its day count, months that do not exist, and
// use from several threads at once.
#include "common/calendar/KoreanLunar.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

namespace {

using calendar::KoreanLunarDate;
using calendar::KoreanLunarMonthStart;
using calendar::LunarDate;

TEST(KoreanLunar, DaysCountFrom1970EitherSide) {
  // 1970-01-01, 1969-12-31 and 2024-02-10 (day 19763).
  EXPECT_EQ(KoreanLunarDate(0), (LunarDate{1969, 11, 24, false, true}));
  EXPECT_EQ(KoreanLunarDate(-1), (LunarDate{1969, 11, 23, false, true}));
  EXPECT_EQ(KoreanLunarDate(19763), (LunarDate{2024, 1, 1, false, false}));
  EXPECT_EQ(KoreanLunarMonthStart(2024, 1, false), 19763);
  // Lunar 1969/11 opened on 1969-12-09, day -23.
  EXPECT_EQ(KoreanLunarMonthStart(1969, 11, false), -23);
}

TEST(KoreanLunar, MonthsThatDoNotExistAreEmpty) {
  struct Case {
    int year, month;
    bool leap;
  };
  for (const Case& c : {Case{2024, 1, true}, Case{2023, 3, true}, Case{2024, 0, false},
                        Case{2024, 13, false}, Case{INT_MAX, 1, false}, Case{INT_MIN, 1, false}}) {
    EXPECT_FALSE(KoreanLunarMonthStart(c.year, c.month, c.leap).has_value())
        << c.year << "/" << c.month << (c.leap ? "L" : "");
  }
  // The leap month 2 of 2023 exists and follows the ordinary one.
  const auto ordinary = KoreanLunarMonthStart(2023, 2, false);
  const auto leap = KoreanLunarMonthStart(2023, 2, true);
  ASSERT_TRUE(ordinary && leap);
  EXPECT_EQ(*leap - *ordinary, 30);
}

// Each thread must work on its own ICU calendar: a shared one mixes up the
// fields one thread sets with the day another thread reads.
TEST(KoreanLunar, ThreadsGetTheSameAnswersAsOneThread) {
  constexpr int kThreads = 4;
  constexpr int64_t kDays = 1500;
  std::vector<LunarDate> expected;
  for (int64_t day = 0; day < kDays; ++day) expected.push_back(*KoreanLunarDate(day * 29));
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int64_t day = 0; day < kDays; ++day) {
        const auto lunar = KoreanLunarDate(day * 29);
        const auto start =
            KoreanLunarMonthStart(expected[day].year, expected[day].month, expected[day].leap);
        if (lunar != expected[day] || start != day * 29 - expected[day].day + 1) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
