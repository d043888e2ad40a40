// The calendar window's grid and moves, and the information text of a day.
#include "common/calendar/CalendarMonth.h"

#include <gtest/gtest.h>

namespace {

// Checks CalendarMonth, which holds one selected day and lays its month over cells numbered from
// 1, and DayInfoText, which turns a day into lines of text. Changing the year or month, stepping
// by arrows and clicking a cell act on that same selection, which the tests read back through
// selected(). When the 1st is itself a Sunday it goes to cell 8, leaving a whole row for the month
// before.
TEST(CalendarMonth, GridStartsOnTheSundayBefore) {
  CalendarMonth september(QDate(2024, 9, 10));  // 1 September 2024 is a Sunday
  EXPECT_EQ(september.cellDate(1), QDate(2024, 8, 25));
  EXPECT_EQ(september.cellDate(8), QDate(2024, 9, 1));
  EXPECT_FALSE(september.cellEnabled(7));
  EXPECT_TRUE(september.cellEnabled(8));
  CalendarMonth march(QDate(2024, 3, 1));  // a Friday
  EXPECT_EQ(march.cellDate(6), QDate(2024, 3, 1));
  // 1 March stands in cell 6, so cell 42 is 36 days later, 6 April.
  EXPECT_EQ(march.cellDate(42), QDate(2024, 4, 6));
  EXPECT_FALSE(march.cellEnabled(42));
}

TEST(CalendarMonth, MonthAndYearChangesKeepTheDayWithinTheMonth) {
  struct Case {
    QDate from;
    int year, month;
    QDate to;
  };
  for (const Case& c : {Case{QDate(2024, 1, 31), 2024, 2, QDate(2024, 2, 29)},
                        Case{QDate(2023, 1, 31), 2023, 2, QDate(2023, 2, 28)},
                        Case{QDate(2100, 1, 31), 2100, 2, QDate(2100, 2, 28)},
                        Case{QDate(2024, 2, 29), 2025, 2, QDate(2025, 2, 28)},
                        Case{QDate(2024, 5, 15), 1999, 5, QDate(1999, 5, 15)}}) {
    CalendarMonth m(c.from);
    // Each case changes the year or the month, not both, so one setter is tested at a time: 31
    // January 2024 moved to February becomes the 29th.
    if (c.year != c.from.year()) m.changeYear(c.year);
    if (c.month != c.from.month()) m.changeMonth(c.month);
    EXPECT_EQ(m.selected(), c.to) << c.from.toString().toStdString();
    EXPECT_EQ(m.year(), c.to.year());
    EXPECT_EQ(m.month(), c.to.month());
  }
}

TEST(CalendarMonth, ArrowMovesWrapWithinTheMonth) {
  struct Case {
    int day, by, to;
  };
  // A step past one end lands on the other end and drops the remainder: 3 - 7 gives the 31st, and
  // 28 + 7 gives the 1st, not the 4th.
  for (const Case& c : {Case{3, -7, 31}, Case{31, 1, 1}, Case{1, -1, 31}, Case{10, 7, 17},
                        Case{28, 7, 1}}) {
    CalendarMonth m(QDate(2024, 3, c.day));
    m.moveWithinMonth(c.by);
    EXPECT_EQ(m.selected(), QDate(2024, 3, c.to)) << c.day << " by " << c.by;
  }
}

TEST(CalendarMonth, ClickSelectsOnlyDaysOfTheShownMonth) {
  CalendarMonth m(QDate(2024, 9, 10));
  // Cell 3 is 27 August: the click is refused and the selection stays as it was.
  EXPECT_FALSE(m.clickCell(3));
  EXPECT_EQ(m.selected(), QDate(2024, 9, 10));
  EXPECT_TRUE(m.clickCell(12));
  EXPECT_EQ(m.selected(), QDate(2024, 9, 5));
}

TEST(CalendarMonth, InformationTextOfADay) {
  const QStringList lines = DayInfoText(QDate(2024, 2, 10)).split(QLatin1Char('\n'));
  // Stops here on a wrong count, since the checks below index the lines.
  ASSERT_EQ(lines.size(), 9);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("양력 2024년 2월 10일 토요일 "))) << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("음력 2024년 1월 1일 소월 평달"));
  EXPECT_EQ(lines[3], QStringLiteral("이번달 절입: 입춘 양력2024년 2월 4일 17시 0분"));
  EXPECT_EQ(lines[4], QStringLiteral("이번달 중기: 우수 양력2024년 2월 19일 12시 55분"));
  EXPECT_EQ(lines[5], QStringLiteral("다음달 절입: 경칩 양력2024년 3월 5일 11시 3분"));
  EXPECT_EQ(lines[6], QStringLiteral("이번달 합삭일시: 양력 2024년 2월 10일 8시 24분 "));
  EXPECT_EQ(lines[7], QStringLiteral("이번달   망일시: 양력 2024년 2월 24일 21시 29분 "));
  EXPECT_EQ(lines[8], QStringLiteral("다음달 합삭일시: 양력 2024년 3월 10일 18시 15분 "));
  // 1 January 2000 still lies in lunar year 1999, and the year name on the next line is that of
  // 1999 too.
  const QStringList y2k = DayInfoText(QDate(2000, 1, 1)).split(QLatin1Char('\n'));
  EXPECT_EQ(y2k[1], QStringLiteral("음력 1999년 11월 25일 대월 평달"));
  EXPECT_EQ(y2k[2], QStringLiteral("己卯년 丙子월 戊午일"));
}

TEST(CalendarMonth, InformationTextNamesLeapMonthsAndTheirNewMoon) {
  const QStringList leap = DayInfoText(QDate(2033, 12, 22)).split(QLatin1Char('\n'));
  ASSERT_EQ(leap.size(), 9);
  EXPECT_EQ(leap[1], QStringLiteral("음력 2033년 11월 1일 소월 윤달"));
  // A lunar month begins on the day of its new moon, so the date here is the day asked for; the
  // time after it is left open.
  EXPECT_TRUE(leap[6].startsWith(QStringLiteral("이번달 합삭일시: 양력 2033년 12월 22일 ")))
      << leap[6].toStdString();
}

}  // namespace
