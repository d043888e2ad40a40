// The reception settings window: what it shows and what F12 stores.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "../support/TempDir.h"
#include "../support/TestText.h"
#include "dispatch/uDRDaySet.h"
#include "platform/IniFile.h"

// Both tests run the settings window against an INI file in a temporary folder and then look at
// the file itself. The first starts from a single stored key, so the other controls show their
// defaults, then changes several controls and accepts with F12. The second changes one control and
// leaves with Esc.
TEST(uDRDaySetTest, F12StoresTheControlsThroughTheWindowsRules) {
  TempDir dir;
  IniFile ini(dir / "DRTYPE.INI");
  ASSERT_TRUE(ini.writeString("SET", "DRS_D14TYPE", "3"));
  TFormDRDaySet window(ini.path());
  EXPECT_TRUE(window.depositRadios()->button(2)->isChecked());  // "3" shows on radio "2."
  EXPECT_TRUE(window.check(&DaySetValues::autoDrive)->isChecked());
  EXPECT_EQ(window.edit(&DaySetValues::operatorName)->text(), QString::fromUtf8("접수자"));

  // The radio number and the stored value differ: \"3\" was shown on button 2, and button 3 is
  // stored as \"2\".
  window.depositRadios()->button(3)->setChecked(true);
  window.check(&DaySetValues::notice)->setChecked(true);
  // A ticked notice with 0 minutes is expected to be stored as \"N\".
  window.edit(&DaySetValues::noticeMinutes)->setText("0");
  window.check(&DaySetValues::messageCustomer)->setChecked(false);
  // Quoting points stays ticked while the customer message is off, and \"N\" is expected in the
  // file all the same.
  window.check(&DaySetValues::quotePoints)->setChecked(true);
  window.check(&DaySetValues::autoDrive)->setChecked(false);
  QTest::keyClick(&window, Qt::Key_F12);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(ini.readString("SET", "DRS_D14TYPE", ""), "2");
  EXPECT_EQ(ini.readString("SET", "DRS_BEFTIMEOK", ""), "N");
  EXPECT_EQ(ini.readString("SET", "DRS_DRMPNT", ""), "N");
  // This switch is stored as a digit, unlike the two \"N\" values above.
  EXPECT_EQ(ini.readString("SET", "DRS_AUTODRIVE", ""), "0");
}

TEST(uDRDaySetTest, EscWritesNothing) {
  TempDir dir;
  TFormDRDaySet window(dir / "DRTYPE.INI");
  window.check(&DaySetValues::autoDrive)->setChecked(false);
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(window.result(), QDialog::Rejected);
  // The file did not exist beforehand, so this also shows that opening the window does not create
  // it.
  EXPECT_FALSE(std::filesystem::exists(dir / "DRTYPE.INI"));
}
