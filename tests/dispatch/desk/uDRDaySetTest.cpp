// The reception settings window: what it shows and what F12 stores.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "../../support/TempDir.h"
#include "../../support/TestText.h"
#include "dispatch/desk/uDRDaySet.h"
#include "platform/IniFile.h"

// The window loads the INI file into its controls, and F12 writes them back through rules that may
// change a value on the way. The tests reach the controls through DaySetValues member pointers and
// the radio groups, then read the file again. The others cover leaving with Esc, the fare table
// button with and without its link, and which text is selected when a field gets the focus.
TEST(uDRDaySetTest, F12StoresTheControlsThroughTheWindowsRules) {
  TempDir dir;
  IniFile ini(dir / "DRTYPE.INI");
  ASSERT_TRUE(ini.writeString("SET", "DRS_D14TYPE", "3"));
  TFormDRDaySet window(ini.path());
  EXPECT_TRUE(window.depositRadios()->button(2)->isChecked());  // "3" shows on radio "2."
  EXPECT_TRUE(window.check(&DaySetValues::autoDrive)->isChecked());
  EXPECT_EQ(window.edit(&DaySetValues::operatorName)->text(), QString::fromUtf8("접수자"));

  // Radio 3 is stored as "2", the counterpart of the stored "3" shown on radio 2 above: for these
  // two, button id and stored code cross over.
  window.depositRadios()->button(3)->setChecked(true);
  window.check(&DaySetValues::notice)->setChecked(true);
  // A notice of 0 minutes is no notice, so the checked box is stored as "N".
  window.edit(&DaySetValues::noticeMinutes)->setText("0");
  window.check(&DaySetValues::messageCustomer)->setChecked(false);
  // Checked while messageCustomer is off, so it is stored as "N" all the same.
  window.check(&DaySetValues::quotePoints)->setChecked(true);
  window.check(&DaySetValues::autoDrive)->setChecked(false);
  QTest::keyClick(&window, Qt::Key_F12);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(ini.readString("SET", "DRS_D14TYPE", ""), "2");
  EXPECT_EQ(ini.readString("SET", "DRS_BEFTIMEOK", ""), "N");
  EXPECT_EQ(ini.readString("SET", "DRS_DRMPNT", ""), "N");
  // This flag is stored as "0" when off, where the others here use "N".
  EXPECT_EQ(ini.readString("SET", "DRS_AUTODRIVE", ""), "0");
}

TEST(uDRDaySetTest, EscWritesNothing) {
  TempDir dir;
  TFormDRDaySet window(dir / "DRTYPE.INI");
  window.check(&DaySetValues::autoDrive)->setChecked(false);
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(window.result(), QDialog::Rejected);
  // The file did not exist at the start, so its absence shows that neither building the window nor
  // leaving it wrote the defaults.
  EXPECT_FALSE(std::filesystem::exists(dir / "DRTYPE.INI"));
}

TEST(uDRDaySetTest, TheFareTableButtonRunsItsLinkAndIsDisabledWithout) {
  TempDir dir;
  int opened = 0;
  TFormDRDaySet window(dir / "DRTYPE.INI", nullptr, [&opened](QWidget*) { ++opened; });
  auto* button = window.findChild<QAbstractButton*>(QStringLiteral("BitBtnCostTable"));
  ASSERT_NE(button, nullptr);
  // click() runs the link before it returns, so the count can be checked at once.
  button->click();
  EXPECT_EQ(opened, 1);
  TFormDRDaySet without(dir / "DRTYPE.INI");
  EXPECT_FALSE(without.findChild<QAbstractButton*>(QStringLiteral("BitBtnCostTable"))->isEnabled());
}

TEST(uDRDaySetTest, AnAmountsRadioAndTheOperatorsNameSelectTheTextToTypeOver) {
  TempDir dir;
  TFormDRDaySet window(dir / "DRTYPE.INI");
  window.show();
  QApplication::setActiveWindow(&window);
  struct Case {
    QAbstractButton* radio;
    // The member pointer names the edit that belongs to the radio. The deposit percentage goes
    // with button 3, the one stored as "2".
    std::string DaySetValues::*text;
  } cases[] = {{window.pointRadios()->button(1), &DaySetValues::countPoints},
               {window.pointRadios()->button(2), &DaySetValues::ratioPoints},
               {window.pointRadios()->button(3), &DaySetValues::wonPerPoint},
               {window.depositRadios()->button(3), &DaySetValues::depositPercent}};
  // focusWidget() gives no widget of this window until the window is active, so the clicks have to
  // wait for that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (const Case& c : cases) {
    c.radio->click();
    QLineEdit* amount = window.edit(c.text);
    // The field takes the focus and selects its text once the click's events are through.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return QApplication::focusWidget() == amount && amount->selectedText() == amount->text();
    }, 10000));
    // Both conditions are checked again one by one, so that a timeout reports whether the focus or
    // the selection was wrong.
    EXPECT_EQ(QApplication::focusWidget(), amount) << c.radio->text().toStdString();
    EXPECT_EQ(amount->selectedText(), amount->text()) << c.radio->text().toStdString();
  }
  QLineEdit* name = window.edit(&DaySetValues::operatorName);
  // There is no INI file, so the field holds the default name. Here the focus alone has to select
  // the text, with no radio clicked.
  name->setFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return name->selectedText() == QString::fromUtf8("접수자"); }, 10000));
  EXPECT_EQ(name->selectedText(), QString::fromUtf8("접수자"));
}
