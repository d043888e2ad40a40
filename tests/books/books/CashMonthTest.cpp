// The cash book's month texts and the deposit book's settings file.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "books/books/CashMonth.h"
#include "books/masters/DepositSettings.h"
#include "platform/IniFile.h"

namespace {

// Checks the month arithmetic and texts of the cash book, then takes the deposit settings through
// defaults, a write, the raw file and a read back, and shows which balance rule each pair of flags
// selects.
TEST(CashMonthTest, MonthsTurnOverTheYearAndNameTheirDays) {
  const books::CashMonth dec{2024, 12};
  EXPECT_EQ(dec.next().yyyymm(), "202501");
  EXPECT_EQ(books::CashMonth({2024, 1}).prior().yyyymm(), "202312");
  const books::CashMonth feb{2024, 2};
  EXPECT_EQ(feb.firstDay(), "2024.02.01");
  // 2024 is a leap year, hence the 29th.
  EXPECT_EQ(feb.lastDay(), "2024.02.29");
  EXPECT_EQ(books::CashMonth({2024, 5}).summaryTitle(), "해당년월: 2024년 5월");
}

TEST(DepositSettingsTest, DefaultsArePerBankAndAutomaticAndWritesRoundTrip) {
  TempDir dir;
  books::DepositSettings s = books::readDepositSettings(dir.path());
  EXPECT_TRUE(s.perBank);
  EXPECT_TRUE(s.autoRecompute);
  EXPECT_EQ(books::saveRule(s), books::BalanceRule::DepositPerBank);
  ASSERT_TRUE(books::writeDepositSettings(dir.path(), {false, false}));
  // Reads the raw keys as well, because a round trip alone would not notice a changed stored form.
  IniFile ini(dir / "LOG/SLBANK.INI");
  EXPECT_EQ(ini.readString("SET", "BANKSTAT", ""), "2");
  EXPECT_EQ(ini.readString("SET", "BANKAUTO", ""), "N");
  s = books::readDepositSettings(dir.path());
  EXPECT_EQ(books::saveRule(s), books::BalanceRule::None);
  // Automatic recomputation off silences only the save rule; the recompute rule still follows
  // perBank, here false, so it runs across banks.
  EXPECT_EQ(books::recomputeRule(s), books::BalanceRule::DepositOverall);
  // Any BANKSTAT other than "1" chains across banks.
  ASSERT_TRUE(ini.writeString("SET", "BANKSTAT", "X"));
  EXPECT_FALSE(books::readDepositSettings(dir.path()).perBank);
}

}  // namespace
