// The picker's search: numbers, name fragments and hostile texts.
#include <gtest/gtest.h>

#include "../../support/StatusAssertions.h"
#include "../../support/TableRows.h"
#include "../../support/TempDir.h"
#include "../../support/TestText.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/DriverTables.h"
#include "dispatch/drivers/DriverSearch.h"

// Calls findDriver on six drivers and names the row it lands on. The helper find() also checks
// that the search leaves the asked order active and no filter set. One test runs a list of texts
// through it under both orders, the other searches a table without rows.
class DriverSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    // Entered in this order; numbers out of order on purpose.
    const std::pair<const char*, const char*> drivers[] = {
        {"         5", "하기사"}, {"         1", "가기사"}, {"        12", "나철수"},
        {"         7", "다기사"}, {"         3", "김철수"}, {"         9", "하\"B"}};
    for (auto [number, name] : drivers)
      addRow(drn, {{"DRN01", std::string(number)}, {"DRN03", cp(name)}});
  }
  // The number of the row the search lands on, and the order it leaves.
  std::string find(const std::string& text, const char* order = "DRN01") {
    EXPECT_TRUE(findDriver(drn, text, order).isOk()) << text;
    EXPECT_EQ(drn.orderName(), order);
    EXPECT_TRUE(drn.filter().empty());
    // The stored number is right-aligned and trimming leaves its leading spaces, so they are cut
    // here to compare with plain "7".
    return drn.eof()
               ? std::string("eof")
               : drn.getTrimmed("DRN01").substr(drn.getTrimmed("DRN01").find_first_not_of(' '));
  }

  TempDir dir;
  xb::Table drn;
};

TEST_F(DriverSearchTest, NumbersNamesAndFallbacks) {
  // Driver 1 comes first by number and by name, so "1" is the answer whenever nothing matches. The
  // fragment 철수 fits drivers 12 and 3; 3 sorts first in both orders, yet 12 must win. The first
  // driver entered is 5, so a quoted text that wrongly matched everyone would not look like the
  // fallback.
  struct Case {
    const char* text;  // UTF-8
    const char* order;
    const char* expected;
  } cases[] = {
      {"", "DRN01", "1"},      {"", "DRN03", "1"},  // 가기사 first by name
      {"7", "DRN01", "7"},     {"1", "DRN01", "1"},
      {"12", "DRN01", "12"},   {"4", "DRN01", "1"},
      {"4", "DRN03", "1"},                               // no driver 4: first row
      {"철수", "DRN01", "12"}, {"철수", "DRN03", "12"},  // earliest entered wins
      {"김", "DRN01", "3"},    {"없는이름", "DRN03", "1"},
      {"하\"B", "DRN01", "9"}, {"\") .or. .T. .or. (\"", "DRN01", "1"},
      {"'", "DRN01", "1"},     {"]", "DRN03", "1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(find(cp(c.text), c.order), c.expected) << c.text << " in " << c.order;
}

TEST_F(DriverSearchTest, AnEmptyTableLeavesNoRow) {
  TempDir other;
  XB_ASSERT_OK(data::makeDefaultDataFolder(other.path()));
  xb::Table empty;
  XB_ASSERT_OK(DRNTableOpen(empty, other.path()));
  for (const char* text : {"", "7", "kim"}) {
    // Finding nobody is not an error, even when there is no first row to fall back to.
    XB_EXPECT_OK(findDriver(empty, text, "DRN01"));
    EXPECT_TRUE(empty.eof()) << text;
  }
}
