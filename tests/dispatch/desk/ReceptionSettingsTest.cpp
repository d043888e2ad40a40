// The desk's copy of the reception settings.
#include <gtest/gtest.h>

#include "../../support/TempDir.h"
#include "../../support/TestText.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "platform/IniFile.h"

// LoadReceptionSettings turns the INI file's "SET" section into a plain ReceptionSettings value.
// The first test reads a file nobody has written, so each value is the default for a missing key.
// The second stores odd or conflicting values and checks how they are read and which setting
// overrules another.
TEST(ReceptionSettingsTest, FreshFileGivesTheOfficeDefaults) {
  TempDir dir;
  const ReceptionSettings s = LoadReceptionSettings(IniFile(dir / "DRTYPE.INI"));
  EXPECT_EQ(s.pointType, "1");
  EXPECT_EQ(s.countPoints, 1);
  EXPECT_EQ(s.ratioPoints, 5);
  EXPECT_TRUE(s.thousands);
  EXPECT_TRUE(s.autoDrive);
  EXPECT_EQ(s.operatorName, cp("접수자"));
  EXPECT_EQ(s.depositType, "1");
  EXPECT_EQ(s.depositPercent, 10);
  EXPECT_TRUE(s.stampDepositDate);
  EXPECT_TRUE(s.messageCustomer);
  EXPECT_EQ(s.smsType, "1");
  EXPECT_EQ(s.noticeMinutes, 30);
}

TEST(ReceptionSettingsTest, StoredValuesAndTheirTies) {
  TempDir dir;
  IniFile ini(dir / "DRTYPE.INI");
  ASSERT_TRUE(ini.writeString("SET", "DRS_OP", "N"));
  ASSERT_TRUE(ini.writeString("SET", "DRS_OPNAME", cp("홍길동")));
  ASSERT_TRUE(ini.writeString("SET", "DRS_AUTODRIVE", "0"));
  ASSERT_TRUE(ini.writeString("SET", "DRS_AUTODRM1", "N"));
  ASSERT_TRUE(ini.writeString("SET", "DRS_DRMPNT", "Y"));
  ASSERT_TRUE(ini.writeString("SET", "DRS_COST1K", "x"));
  // A key that is present but empty is not a missing key: it reads as 0, where the fresh file
  // above gave 10.
  ASSERT_TRUE(ini.writeString("SET", "DRS_D14VAL", ""));
  const ReceptionSettings s = LoadReceptionSettings(ini);
  EXPECT_EQ(s.operatorName, "");  // no operator name unless DRS_OP is "Y"
  EXPECT_FALSE(s.autoDrive);
  EXPECT_FALSE(s.quotePoints);  // never without the customer's message
  EXPECT_FALSE(s.thousands);    // anything but "Y" reads as "N"
  EXPECT_EQ(s.depositPercent, 0);

  // `s` is a value read earlier and does not follow the file, so the settings are loaded again.
  // "0" turned this flag off above, and another number, here "7", turns it on.
  ASSERT_TRUE(ini.writeString("SET", "DRS_AUTODRIVE", "7"));
  EXPECT_TRUE(LoadReceptionSettings(ini).autoDrive);
}
