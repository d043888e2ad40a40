// Date-text helpers and the picker's result.
#include "common/xCalendar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest/QTest>

#include "common/CalendarWindow.h"

namespace {

// Checks the date-text helpers against calendar edge cases, then the calendar window's result for
// Esc and Enter. Texts are in year.month.day form, and one that names no existing day is read as
// the current moment instead of being reported.
TEST(DateText, DateStrToDateReadsExistingDatesOnly) {
  struct Case {
    const char* text;
    QDate date;  // invalid: the current date and time
  };
  // Blanks inside a part are accepted, and "1x" is read as month 1. 1900 and 2100 have no 29
  // February, as they divide by 100 but not by 400.
  const std::vector<Case> cases = {
      {"2024.03.15", QDate(2024, 3, 15)}, {"2024.3 .5 ", QDate(2024, 3, 5)},
      {"2024.02.29", QDate(2024, 2, 29)}, {"2023.02.29", QDate()},
      {"1900.02.29", QDate()},            {"2100.02.29", QDate()},
      {"", QDate()},                      {"    .  .  ", QDate()},
      {"2024.13.01", QDate()},            {"0000.01.01", QDate()},
      {"2024.04.31", QDate()},            {"2024.1x.15", QDate(2024, 1, 15)},
  };
  for (const Case& c : cases) {
    // The fallback is the current time, which cannot be compared exactly, so the answer must lie
    // between a moment taken before the call and one taken after it.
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
  // A day part may follow and does not matter: "2000.02.10" still gives 29, since 2000 divides by
  // 400.
  for (const Case& c : {Case{"2024.02", "29"}, Case{"2023.02", "28"}, Case{"2000.02.10", "29"},
                        Case{"2100.02", "28"}, Case{"1900.02.01", "28"}, Case{"2024.04", "30"},
                        Case{"2024.12.31", "31"}}) {
    EXPECT_EQ(DaysInMonthStr(c.text), c.days) << c.text;
  }
}

TEST(DateText, ExecuteHandsBackThePickedDayOnlyOnOk) {
  TxCalendar picker;
  // A marker text that shows whether a cancelled picker wrote to the result.
  picker.sDate = "unchanged";
  auto answer = [](int key) {
    QTimer::singleShot(0, [key] {
      auto* window = qobject_cast<TCalendar*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      QTest::keyClick(window, Qt::Key(key));
    });
  };
  // Queued before Execute, which blocks until the window closes.
  answer(Qt::Key_Escape);
  EXPECT_FALSE(picker.Execute());
  EXPECT_EQ(picker.sDate, "unchanged");
  answer(Qt::Key_Return);
  EXPECT_TRUE(picker.Execute());
  // The window opens on today, so Enter alone picks the current date.
  EXPECT_EQ(picker.Date, QDate::currentDate());
  EXPECT_EQ(picker.sDate, DateToDateStr(QDate::currentDate()));
}

}  // namespace
