// The picker's result.
#include "common/calendar/xCalendar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest/QTest>

#include "common/calendar/CalendarWindow.h"

namespace {

// Runs the picker twice, dismissed with Escape and then confirmed with Return, and checks that
// cancelling leaves sDate as it was.
TEST(TxCalendar, ExecuteHandsBackThePickedDayOnlyOnOk) {
  TxCalendar picker;
  picker.sDate = "unchanged";
  auto answer = [](int key) {
    // Execute holds control while its window is open, so the key press is queued beforehand and
    // fires from the event loop.
    QTimer::singleShot(0, [key] {
      auto* window = qobject_cast<TCalendar*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      QTest::keyClick(window, Qt::Key(key));
    });
  };
  answer(Qt::Key_Escape);
  EXPECT_FALSE(picker.Execute());
  EXPECT_EQ(picker.sDate, "unchanged");
  answer(Qt::Key_Return);
  EXPECT_TRUE(picker.Execute());
  EXPECT_EQ(picker.Date, QDate::currentDate());
  EXPECT_EQ(picker.sDate, DateToDateStr(QDate::currentDate()));
}

}  // namespace
