// The reception settings window's values and their keys.
#include <gtest/gtest.h>

#include "../../support/TempDir.h"
#include "../../support/TestText.h"
#include "dispatch/desk/DaySetValues.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "platform/IniFile.h"

// Writes the settings window's values to an INI file and reads them back, checking the stored keys
// as well as the values. The second and third deposit radios store each other's number, so radio 2
// is kept as "3" and must still read back as 2. Every case rewrites the same file, so a value left
// over from the case before would show.
TEST(DaySetValuesTest, DepositRadiosStoreTheirRuleNotTheirCaption) {
  TempDir dir;
  IniFile ini(dir / "DRTYPE.INI");
  const struct {
    int radio;
    const char* stored;
  } cases[] = {{1, "1"}, {2, "3"}, {3, "2"}, {4, "4"}};
  for (const auto& c : cases) {
    DaySetValues v = readDaySetValues(ini);
    v.depositRadio = c.radio;
    ASSERT_TRUE(writeDaySetValues(ini, v));
    EXPECT_EQ(ini.readString("SET", "DRS_D14TYPE", ""), c.stored) << c.radio;
    EXPECT_EQ(readDaySetValues(ini).depositRadio, c.radio);
  }
}

TEST(DaySetValuesTest, TheWindowsRulesAndTheKeyOrder) {
  TempDir dir;
  IniFile ini(dir / "DRTYPE.INI");
  ASSERT_TRUE(ini.writeString("SET", "DRS_CIDOK", "Y"));  // a caller-ID key stays
  DaySetValues v = readDaySetValues(ini);
  v.notice = true;
  // Zero minutes switches the notice off: the flag is stored as "N" although it was ticked.
  v.noticeMinutes = "0";
  v.messageCustomer = false;
  // Quoting points depends on messaging the customer, which is off, so this too is stored as "N".
  v.quotePoints = true;
  v.operatorName = cp("  홍길동 ");
  // An empty percentage is stored as "0", not as an empty value.
  v.depositPercent = "";
  v.autoDrive = false;
  ASSERT_TRUE(writeDaySetValues(ini, v));
  EXPECT_EQ(ini.readString("SET", "DRS_BEFTIMEOK", ""), "N");
  EXPECT_EQ(ini.readString("SET", "DRS_DRMPNT", ""), "N");
  EXPECT_EQ(ini.readString("SET", "DRS_OPNAME", ""), cp("홍길동"));
  EXPECT_EQ(ini.readString("SET", "DRS_D14VAL", ""), "0");
  EXPECT_EQ(ini.readString("SET", "DRS_AUTODRIVE", ""), "0");
  EXPECT_EQ(ini.readString("SET", "DRS_CALLINC", ""), "0");
  const std::vector<std::string> keys = ini.sectionKeys("SET");
  // The key already in the file keeps first place, and the window's 29 keys follow in a fixed
  // order.
  ASSERT_EQ(keys.size(), 30u);
  EXPECT_EQ(keys[0], "DRS_CIDOK");
  EXPECT_EQ(keys[1], "DRS_POINTTYPE");
  EXPECT_EQ(keys[9], "DRS_D14TYPE");
  EXPECT_EQ(keys[28], "DRS_AUTODRIVE");
  EXPECT_EQ(keys[29], "DRS_CALLINC");
  // The desk's copy reads what the window wrote.
  const ReceptionSettings s = LoadReceptionSettings(ini);
  EXPECT_FALSE(s.autoDrive);
  EXPECT_EQ(s.operatorName, cp("홍길동"));
}

TEST(DaySetValuesTest, AFreshFileShowsTheDefaults) {
  TempDir dir;
  // No file exists yet, so these values come from the reader's defaults.
  const DaySetValues v = readDaySetValues(IniFile(dir / "DRTYPE.INI"));
  EXPECT_EQ(v.pointRadio, 1);
  EXPECT_EQ(v.ratioPoints, "5");
  EXPECT_TRUE(v.thousands);
  EXPECT_TRUE(v.autoDrive);
  EXPECT_EQ(v.operatorName, cp("접수자"));
  EXPECT_EQ(v.depositRadio, 1);
  EXPECT_TRUE(v.stampDepositDate);
  EXPECT_TRUE(v.messageCustomer);
  EXPECT_EQ(v.smsRadio, 1);
}
