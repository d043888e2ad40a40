// The entry panel's amount and time rules.
#include <gtest/gtest.h>

#include "dispatch/reception/ReceptionRules.h"
#include "dispatch/desk/ReceptionSettings.h"

// Checks the panel's amount and time rules as plain functions, without tables or a model. The
// amounts are whole numbers, and a rule that has no answer returns an empty optional instead of a
// zero, so a caller can tell the two apart.
TEST(ReceptionRulesTest, ThousandsOnlyForOneToHundred) {
  const struct {
    int64_t typed, stored;
  } cases[] = {{0, 0}, {1, 1000}, {25, 25000}, {100, 100000}, {101, 101}, {-5, -5}, {25000, 25000}};
  for (const auto& c : cases) EXPECT_EQ(applyThousands(c.typed), c.stored) << c.typed;
}

TEST(ReceptionRulesTest, PercentagesAreExactInWholeNumbers) {
  // Floating point (13,020 / 100 * 25) gives 3,254.999... and truncates to 3,254.
  EXPECT_EQ(percentOf(14000 - 980, 25), 3255);
  EXPECT_EQ(percentOf(45000, 10), 4500);
  // 99.9 is cut, not rounded.
  EXPECT_EQ(percentOf(999, 10), 99);
}

TEST(ReceptionRulesTest, PercentDepositRule) {
  ReceptionSettings s;
  s.depositPercent = 10;
  EXPECT_EQ(percentDeposit(s, 45000, 0), 4500);
  // Truncating drops what is below a full thousand, so 4500 becomes 4000.
  s.truncateDeposit = true;
  EXPECT_EQ(percentDeposit(s, 45000, 0), 4000);
  EXPECT_EQ(percentDeposit(s, 45000, 45000), std::nullopt);  // nothing left after the shop
  s.depositPercent = 0;
  EXPECT_EQ(percentDeposit(s, 45000, 0), std::nullopt);
}

TEST(ReceptionRulesTest, ShopPayByPayType) {
  // The braces hold the pay type, the fixed amount and the percentage: type "2" takes the 3000,
  // type "1" takes 10% of the fare.
  EXPECT_EQ(shopPayFor({"2", 3000, 10}, 20000), 3000);
  EXPECT_EQ(shopPayFor({"", 3000, 10}, 20000), 3000);  // blank counts as fixed here
  EXPECT_EQ(shopPayFor({"1", 3000, 10}, 20000), 2000);
  EXPECT_EQ(shopPayFor({"1", 3000, 10}, 0), 0);
}

// 09:05 less 90 minutes is 07:35. The hour needs both digits, so "9:30" is refused.
TEST(ReceptionRulesTest, NoticeTimeWrapsAtMidnightAndRefusesBadTimes) {
  const struct {
    const char* time;
    int minutes;
    std::optional<std::string> notice;
  } cases[] = {{"14:30", 30, "14:00"},     {"00:10", 30, "23:40"},      {"09:05", 90, "07:35"},
               {"10:00", 0, "10:00"},      {"25:70", 30, std::nullopt}, {"9:30", 30, std::nullopt},
               {"  :  ", 30, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(noticeTime(c.time, c.minutes), c.notice) << c.time;
}

TEST(ReceptionRulesTest, ReservationBlanksBecomeZeros) {
  EXPECT_EQ(normalizedReservation(" 9: 5"), "09:05");
  // A wholly blank time is kept as it is, because it stands for no reservation; zeros would turn
  // it into midnight.
  EXPECT_EQ(normalizedReservation("  :  "), "  :  ");
  EXPECT_TRUE(isNoReservation("  :  "));
  EXPECT_TRUE(isNoReservation(""));
  EXPECT_FALSE(isNoReservation("09:05"));
}
