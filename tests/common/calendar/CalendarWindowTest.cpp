// The calendar window driven by keys and clicks.
#include "common/calendar/CalendarWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest/QTest>

#include "ScreenPlacement.h"

namespace {

// Drives TCalendar with simulated keys, clicks and spin changes, then reads the outcome from its
// child controls, the dialog result and selectedDate(). Controls are looked up by object name, so
// renaming one in the window breaks these tests. The picked day is taken from the text of the date
// field, which follows arrows, spins and cell clicks alike; Return and F12 accept the dialog, and
// Escape rejects it.
QString picked(TCalendar& w) {
  return w.findChild<QLineEdit*>(QStringLiteral("EditYYYYMMDD"))->text();
}

TEST(CalendarWindow, OpensInTheMiddleOfTheScreenNotOverItsOwner) {
  QWidget strip;  // a strip along the top edge, as the main window stands
  strip.setGeometry(0, 0, 800, 100);
  strip.show();
  // The strip is passed as owner because a QDialog by default opens over its parent; the strip's
  // middle is near the top edge, so that placement would fail the check.
  TCalendar w(&strip, QDate(2024, 3, 3));
  w.show();
  EXPECT_TRUE(centredOnScreen(w));
}

TEST(CalendarWindow, ArrowKeysMoveTheDayAndEnterConfirms) {
  TCalendar w(nullptr, QDate(2024, 3, 3));
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("만세력"));
  // Up is a step of seven days back: from the 3rd it passes the start of March and lands on the
  // 31st.
  QTest::keyClick(&w, Qt::Key_Up);
  EXPECT_EQ(picked(w), QStringLiteral("2024.03.31"));
  QTest::keyClick(&w, Qt::Key_Right);
  EXPECT_EQ(picked(w), QStringLiteral("2024.03.01"));
  // Down goes from the 1st to the 8th, and Left back to the 7th.
  QTest::keyClick(&w, Qt::Key_Down);
  QTest::keyClick(&w, Qt::Key_Left);
  EXPECT_EQ(picked(w), QStringLiteral("2024.03.07"));
  EXPECT_TRUE(w.findChild<QPlainTextEdit*>(QStringLiteral("MemoDisp"))
                  ->toPlainText()
                  .startsWith(QStringLiteral("양력 2024년 3월 7일 목요일")));
  QTest::keyClick(&w, Qt::Key_Return);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(w.selectedDate(), QDate(2024, 3, 7));
}

TEST(CalendarWindow, KeysReachTheWindowWhateverHasTheFocus) {
  TCalendar w(nullptr, QDate(2024, 3, 10));
  w.show();
  auto* close = w.findChild<QWidget*>(QStringLiteral("BitBtnClose"));
  close->setFocus();
  // The key goes to the focused control, not to the window, because a control may use arrow keys
  // for itself; the day must move all the same.
  QTest::keyClick(close, Qt::Key_Right);
  EXPECT_EQ(picked(w), QStringLiteral("2024.03.11"));
  QTest::keyClick(close, Qt::Key_F12);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST(CalendarWindow, SpinsAndCellsSelectTheDay) {
  TCalendar w(nullptr, QDate(2024, 1, 31));
  w.show();
  w.findChild<QSpinBox*>(QStringLiteral("SpinEditMM"))->setValue(2);
  EXPECT_EQ(picked(w), QStringLiteral("2024.02.29"));
  // February 2100 has no 29th, so the day drops to the 28th.
  w.findChild<QSpinBox*>(QStringLiteral("SpinEditYYYY"))->setValue(2100);
  EXPECT_EQ(picked(w), QStringLiteral("2100.02.28"));
  auto* greyed = w.findChild<QLabel*>(QStringLiteral("StaticText01"));  // 31 January
  EXPECT_FALSE(greyed->isEnabled());
  // Cell 1 is 31 January, so cell 2 is 1 February and cell 10 is the 9th.
  auto* cell = w.findChild<QLabel*>(QStringLiteral("StaticText10"));
  EXPECT_EQ(cell->text(), QStringLiteral("9"));
  QTest::mouseClick(cell, Qt::LeftButton);
  EXPECT_EQ(picked(w), QStringLiteral("2100.02.09"));
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

// Every information line shows whole on one line, whatever the day's names
// and times make it as long.
TEST(CalendarWindow, TheInformationLinesAreNeverBrokenOrCut) {
  for (QDate day : {QDate(2024, 3, 3), QDate(2024, 12, 31), QDate(1900, 1, 1), QDate(2999, 12, 28),
                    QDate(2023, 3, 22)}) {
    TCalendar w(nullptr, day);
    w.show();
    // Lets pending show and layout events run before the memo is measured.
    QApplication::processEvents();
    auto* memo = w.findChild<QPlainTextEdit*>(QStringLiteral("MemoDisp"));
    ASSERT_NE(memo, nullptr);
    // The document keeps its margin on both sides, so a line has the viewport's width less twice
    // that margin.
    const int room = memo->viewport()->width() - 2 * int(memo->document()->documentMargin());
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
      ASSERT_NE(b.layout(), nullptr);
      // Both checks are needed: with wrapping off, a line too long for the memo would still count
      // as one, and only its measured width would tell.
      EXPECT_EQ(b.layout()->lineCount(), 1) << day.toString().toStdString() << " " << b.text().toStdString();
      EXPECT_LE(memo->fontMetrics().horizontalAdvance(b.text()), room)
          << day.toString().toStdString() << " " << b.text().toStdString();
    }
  }
}

}  // namespace
