// The date-text helpers: reading, writing and the days of a month.
#include <gtest/gtest.h>

#include <vector>

#include "common/DateText.h"

namespace {

// Feeds tables of dotted date texts to the date helpers and compares the results. A text that
// names no calendar day gives the current moment, not an invalid date; a blank after a digit and a
// stray letter, as in "1x", do not spoil the number before them.
TEST(DateText, DateStrToDateReadsExistingDatesOnly) {
  struct Case {
    const char* text;
    QDate date;  // invalid: the current date and time
  };
  const std::vector<Case> cases = {
      {"2024.03.15", QDate(2024, 3, 15)},
      {"2024.3 .5 ", QDate(2024, 3, 5)},
      {"2024.02.29", QDate(2024, 2, 29)},
      {"2023.02.29", QDate()},
      {"1900.02.29", QDate()},
      {"2100.02.29", QDate()},
      {"", QDate()},
      {"    .  .  ", QDate()},
      {"2024.13.01", QDate()},
      {"0000.01.01", QDate()},
      {"2024.04.31", QDate()},
      {"2024.1x.15", QDate(2024, 1, 15)},
  };
  for (const Case& c : cases) {
    // Read before the call: the fallback takes the clock's time, so it can only be checked as
    // lying between this reading and a later one.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime got = DateStrToDate(c.text);
    if (c.date.isValid()) {
      EXPECT_EQ(got, QDateTime(c.date, QTime(0, 0))) << c.text;
    } else {
      EXPECT_GE(got, before) << c.text;
      EXPECT_LE(got, QDateTime::currentDateTime()) << c.text;
    }
  }
  EXPECT_EQ(DateToDateStr(QDate(2024, 3, 5)), "2024.03.05");
}

TEST(DateText, DaysInMonthFollowsTheCenturyRule) {
  struct Case {
    const char* text;
    const char* days;
  };
  // The day part is optional. 1900 and 2100 divide by 100 but not by 400, so their February has 28
  // days, while that of 2000 has 29.
  for (const Case& c : {Case{"2024.02", "29"}, Case{"2023.02", "28"}, Case{"2000.02.10", "29"},
                        Case{"2100.02", "28"}, Case{"1900.02.01", "28"}, Case{"2024.04", "30"},
                        Case{"2024.12.31", "31"}}) {
    EXPECT_EQ(DaysInMonthStr(c.text), c.days) << c.text;
  }
}

}  // namespace
