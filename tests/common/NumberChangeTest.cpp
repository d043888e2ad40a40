// The number-change decisions on a small register: verdicts on typed
// numbers, the caller's filter and order, the row after the current one.
#include <gtest/gtest.h>

#include "RegisterFixture.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/grids/NextRow.h"
#include "common/NumberChange.h"
#include "platform/table/Table.h"

namespace {

// Register rows: 1 "1" 김, 2 "5" 이, 3 "12" 박 (deleted), 4 "7" 가.
struct NumberChangeTest : ::testing::Test {
  TempDir dir;
  std::filesystem::path dbf = dir / "REG.DBF";
  xb::Table table;

  void SetUp() override {
    buildRegister(dbf, {{"1", "김"}, {"5", "이"}, {"12", "박"}, {"7", "가"}});
    XB_ASSERT_OK(table.open(dbf));
    XB_ASSERT_OK(table.goTo(3));
    XB_ASSERT_OK(table.lock());
    XB_ASSERT_OK(table.deleteRecord());
    XB_ASSERT_OK(table.commit());
    XB_ASSERT_OK(table.unlock());
  }
};

TEST_F(NumberChangeTest, VerdictsOnTypedNumbers) {
  struct Case {
    const char* typed;
    NewNumberVerdict verdict;
    const char* number;
  };
  const Case cases[] = {
      {"", NewNumberVerdict::Blank, "          "},
      {"   ", NewNumberVerdict::Blank, "          "},
      {"5", NewNumberVerdict::Taken, "         5"},
      {" 1 ", NewNumberVerdict::Taken, "         1"},  // the record's own number
      {"12", NewNumberVerdict::Free, "        12"},    // held only by a deleted row
      {"ABC", NewNumberVerdict::Free, "       ABC"},
      {"1234567890", NewNumberVerdict::Free, "1234567890"},
      {"12345678901", NewNumberVerdict::TooLong, "12345678901"},
  };
  for (const Case& c : cases) {
    const NewNumberCheck check = checkNewNumber(table, "SLM05", c.typed);
    EXPECT_EQ(check.verdict, c.verdict) << c.typed;
    EXPECT_EQ(check.number, c.number) << c.typed;
    EXPECT_EQ(newNumberMessage(check.verdict).isEmpty(), c.verdict == NewNumberVerdict::Free);
  }
}

TEST_F(NumberChangeTest, ARowHiddenByTheCallersFilterStillHoldsItsNumber) {
  table.setOrder("SLM02");
  XB_ASSERT_OK(table.setFilter("SLM05 = '         7'"));
  EXPECT_TRUE(numberInUse(table, "SLM05", "         5"));
  EXPECT_EQ(table.orderName(), "SLM02");
  EXPECT_EQ(table.filter(), "SLM05 = '         7'");
}

TEST_F(NumberChangeTest, NextRowFollowsTheCurrentOrderAndStopsOnTheLast) {
  XB_ASSERT_OK(table.goTo(2));
  EXPECT_EQ(nextRecNo(table), 4u);  // the deleted row is skipped
  EXPECT_EQ(nextRecNo(table), 4u);  // the last row stays
  table.setOrder("SLM02");          // 가 4, 김 1, 이 2
  XB_ASSERT_OK(table.goTo(4));
  EXPECT_EQ(nextRecNo(table), 1u);
  XB_ASSERT_OK(table.goTo(2));
  EXPECT_EQ(nextRecNo(table), 2u);
}

}  // namespace
