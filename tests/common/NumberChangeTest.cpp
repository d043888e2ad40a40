// The number-change decisions on a small register: verdicts on typed
// numbers, the caller's filter and order, the row after the current one.
#include <gtest/gtest.h>

#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/NextRow.h"
#include "common/NumberChange.h"
#include "platform/table/Table.h"

namespace {

// Register rows: 1 "1" 김, 2 "5" 이, 3 "12" 박 (deleted), 4 "7" 가.
struct NumberChangeTest : ::testing::Test {
  TempDir dir;
  std::filesystem::path dbf = dir / "REG.DBF";
  xb::Table table;

  void SetUp() override {
    ASSERT_TRUE(xb::createTable(dbf, {{"SLM02", 'C', 26}, {"SLM05", 'C', 10}}, 2).isOk());
    {
      xb::Table t;
      ASSERT_TRUE(t.open(dbf, xb::OpenMode::Exclusive).isOk());
      ASSERT_TRUE(t.indexTag({"SLM05", "SLM05", "", false, false}).isOk());
      ASSERT_TRUE(t.indexTag({"SLM02", "SLM02", "", false, false}).isOk());
    }
    for (auto [no, name] : {std::pair{"1", "김"}, {"5", "이"}, {"12", "박"}, {"7", "가"}})
      addRow(dbf, {{"SLM05", std::string(10 - strlen(no), ' ') + no}, {"SLM02", cp(name)}});
    ASSERT_TRUE(table.open(dbf).isOk());
    ASSERT_TRUE(table.goTo(3).isOk());
    ASSERT_TRUE(table.lock().isOk());
    ASSERT_TRUE(table.deleteRecord().isOk());
    ASSERT_TRUE(table.commit().isOk());
    ASSERT_TRUE(table.unlock().isOk());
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
  ASSERT_TRUE(table.setFilter("SLM05 = '         7'").isOk());
  EXPECT_TRUE(numberInUse(table, "SLM05", "         5"));
  EXPECT_EQ(table.orderName(), "SLM02");
  EXPECT_EQ(table.filter(), "SLM05 = '         7'");
}

TEST_F(NumberChangeTest, NextRowFollowsTheCurrentOrderAndStopsOnTheLast) {
  ASSERT_TRUE(table.goTo(2).isOk());
  EXPECT_EQ(nextRecNo(table), 4u);  // the deleted row is skipped
  EXPECT_EQ(nextRecNo(table), 4u);  // the last row stays
  table.setOrder("SLM02");          // 가 4, 김 1, 이 2
  ASSERT_TRUE(table.goTo(4).isOk());
  EXPECT_EQ(nextRecNo(table), 1u);
  ASSERT_TRUE(table.goTo(2).isOk());
  EXPECT_EQ(nextRecNo(table), 2u);
}

}  // namespace
