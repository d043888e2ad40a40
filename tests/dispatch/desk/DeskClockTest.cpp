// The desk's clock keeps the operating date on the system date.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "common/AppContext.h"
#include "dispatch/desk/DeskClock.h"

// An AppContext gets its time from a lambda over a local `now`, so a test changes the system time
// by assigning that variable. One test calls tick() by hand, one lets the running clock emit its
// own signal, and one checks the weekday lookup, which needs no clock object.
TEST(DeskClockTest, ATickAfterMidnightMovesTheOperatingDateToTheNewDay) {
  QDateTime now(QDate(2026, 12, 10), QTime(23, 59, 58));
  AppContext context(AppFolders{}, [&] { return now; });
  context.setOperatingDate("2026.12.09");  // set back by another window
  DeskClock clock(context);
  QSignalSpy ticks(&clock, &DeskClock::ticked);
  clock.tick();
  EXPECT_EQ(context.operatingDate(), "2026.12.10");
  now = QDateTime(QDate(2026, 12, 11), QTime(0, 0, 6));
  clock.tick();
  EXPECT_EQ(context.operatingDate(), "2026.12.11");
  ASSERT_EQ(ticks.size(), 2);
  EXPECT_EQ(ticks[1][0].toString(), "00:00:06");
}

TEST(DeskClockTest, RunsOnlyBetweenStartAndStop) {
  QDateTime now(QDate(2026, 12, 11), QTime(0, 0, 6));
  AppContext context(AppFolders{}, [&] { return now; });
  context.setOperatingDate("2026.12.10");
  DeskClock clock(context);
  EXPECT_FALSE(clock.running());
  clock.start();
  EXPECT_TRUE(clock.running());
  QSignalSpy ticks(&clock, &DeskClock::ticked);
  // The spy is attached after start(), so a signal emitted inside start() itself would not count
  // here. The extra second leaves room for a timer that fires late.
  EXPECT_TRUE(ticks.wait(DeskClock::kIntervalMs + 1000));
  EXPECT_EQ(context.operatingDate(), "2026.12.11");
  clock.stop();
  EXPECT_FALSE(clock.running());
}

TEST(DeskClockTest, WeekdayNames) {
  EXPECT_EQ(DeskClock::weekdayName("2026.12.13"), QString::fromUtf8("일"));
  EXPECT_EQ(DeskClock::weekdayName("2026.12.10"), QString::fromUtf8("목"));
  // Month 13 makes no date, and the result is an empty string instead of some weekday.
  EXPECT_EQ(DeskClock::weekdayName("2026.13.01"), QString());
}
