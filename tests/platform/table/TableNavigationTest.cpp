// Orders, seeks, scope, filter and counts of table cursors.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "platform/CodePage.h"
#include "platform/table/Expression.h"

using namespace tabletest;
using xb::OpenMode;
using xb::Table;
using xb::TagDef;

namespace {

const std::vector<Trip> kTrips = {
    {"         3", "2024.03.02", "10:00", "KIM", 5000, ""},   // 1
    {"         1", "2024.03.01", "09:00", "LEE", -300, ""},   // 2
    {"        12", "2024.03.02", "11:30", "KIM", 120, ""},    // 3
    {"         2", "2024.03.01", "23:10", "PARK", 0, ""},     // 4
    {"         1", "2024.03.03", "08:00", "LEE", -7000, ""},  // 5
    {"         7", "2024.03.02", "09:15", "", 45, ""},        // 6
};

std::vector<TagDef> tripTags() {
  return {
      {"NODAY", "NO+DAY", "", false, false},                   // 1
      {"DAYTM", "DAY+TM", "", true, false},                    // 2 descending
      {"FARE", "FARE", "", false, false},                      // 3 numeric
      {"DRV", "DRV", "!EMPTY(DRV)", false, false},             // 4 condition
      {"DRVU", "DRV", "", false, true},                        // 5 unique
      {"FAREDESC", "DESCEND(STR(FARE,7))", "", false, false},  // 6
  };
}

class TableNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTrips(dir.path() / "TRIP.DBF", tripTags(), kTrips);
    XB_ASSERT_OK(t.open(dir.path() / "TRIP.DBF"));
  }
  TempDir dir;
  Table t;
};

TEST_F(TableNavigation, OrdersWalkBothWays) {
  struct Case {
    const char* tag;
    std::vector<uint32_t> rows;
  } cases[] = {
      {"", {1, 2, 3, 4, 5, 6}},
      {"NODAY", {2, 5, 4, 1, 6, 3}},
      {"DAYTM", {5, 3, 1, 6, 4, 2}},
      {"FARE", {5, 2, 4, 6, 3, 1}},      // negatives first, numerically
      {"DRV", {1, 3, 2, 5, 4}},          // the row without a driver stays out
      {"DRVU", {6, 1, 2, 4}},            // first row of each driver only
      {"FAREDESC", {5, 1, 2, 3, 6, 4}},  // text order of STR, inverted
  };
  for (const auto& c : cases) {
    t.setOrder(std::string_view(c.tag));
    EXPECT_EQ(walk(t), c.rows) << c.tag;
    EXPECT_EQ(walkBack(t), c.rows) << c.tag;
    EXPECT_EQ(t.keyCount(), c.rows.size()) << c.tag;
  }
}

TEST_F(TableNavigation, SelectsTagsByNumberAndName) {
  EXPECT_TRUE(t.setOrder(std::string_view("dayTM")));
  EXPECT_EQ(t.order(), 2);
  EXPECT_EQ(t.orderName(), "DAYTM");
  EXPECT_FALSE(t.setOrder(std::string_view("NOSUCH")));
  EXPECT_EQ(t.order(), 0);
  t.setOrder(4);
  EXPECT_EQ(t.orderName(), "DRV");
  EXPECT_EQ(t.tag(4).condition, "!EMPTY(DRV)");
}

TEST_F(TableNavigation, SeeksExactPartialAndSoft) {
  t.setOrder(std::string_view("NODAY"));
  struct Case {
    std::string key;
    bool soft;
    bool found;
    uint32_t rec;  // 0: eof
  } cases[] = {
      {"         1", true, true, 2},                    // partial: first of two
      {"         12024.03.03", true, true, 5},          // whole key
      {"         12024.03.03XXXXXXXX", true, true, 5},  // longer value is cut
      {"         4", true, false, 6},                   // soft: next greater
      {"         4", false, false, 0},                  // hard: eof
      {"        99", true, false, 0},                   // nothing greater
      {"", true, true, 2},
  };
  for (const auto& c : cases) {
    XB_EXPECT_OK(t.seek(c.key, c.soft));
    EXPECT_EQ(t.found(), c.found) << c.key;
    EXPECT_EQ(c.rec == 0, t.eof()) << c.key;
    if (c.rec) {
      EXPECT_EQ(t.recNo(), c.rec) << c.key;
    }
  }
}

TEST_F(TableNavigation, SeekOnDescendingTagLandsOnTheDaysLatest) {
  t.setOrder(std::string_view("DAYTM"));
  XB_ASSERT_OK(t.seek("2024.03.02"));
  EXPECT_TRUE(t.found());
  EXPECT_EQ(t.recNo(), 3u);  // 11:30, the latest of that day
  XB_ASSERT_OK(t.skip(1));
  EXPECT_EQ(t.recNo(), 1u);
  // A day without rows: the next row of the tag, the previous day's latest.
  XB_ASSERT_OK(t.seek("2024.03.025"));
  EXPECT_FALSE(t.found());
  EXPECT_EQ(t.recNo(), 3u);
  XB_ASSERT_OK(t.seek("2024.02.28"));
  EXPECT_TRUE(t.eof());
}

TEST_F(TableNavigation, ScopeFilterAndSeekTogether) {
  t.setOrder(std::string_view("DAYTM"));
  t.setScope("2024.03.01", "2024.03.02");  // shorter than the key
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{3, 1, 6, 4, 2}));
  XB_ASSERT_OK(t.setFilter("DRV = \"KIM\" .or. DRV = \"PARK\""));
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{3, 1, 4}));
  EXPECT_EQ(t.keyCount(), 3u);
  XB_ASSERT_OK(t.seek("2024.03.01"));
  EXPECT_TRUE(t.found());
  EXPECT_EQ(t.recNo(), 4u);
  EXPECT_EQ(t.keyPosition(), 3u);
  // Outside the scope nothing is found, not even softly.
  XB_ASSERT_OK(t.seek("2024.03.03"));
  EXPECT_FALSE(t.found());
  EXPECT_EQ(t.recNo(), 3u);  // soft: the first row in scope after it
  t.clearScope();
  XB_ASSERT_OK(t.seek("2024.03.03"));
  EXPECT_FALSE(t.found());  // row 5 fails the filter
  XB_ASSERT_OK(t.setFilter(""));
  XB_ASSERT_OK(t.seek("2024.03.03"));
  EXPECT_TRUE(t.found());
  EXPECT_EQ(t.recNo(), 5u);
}

TEST_F(TableNavigation, RowSetNarrowsTheFilterInEveryOrder) {
  XB_ASSERT_OK(t.setFilter("DRV = \"KIM\" .or. DRV = \"LEE\""));
  t.setRowSet({1, 2, 4, 6});
  for (const char* tag : {"", "DAYTM"}) {
    t.setOrder(std::string_view(tag));
    const std::vector<uint32_t> rows{1, 2};  // KIM's row 3 and LEE's row 5 are outside the set
    EXPECT_EQ(walk(t), rows) << tag;
    EXPECT_EQ(walkBack(t), rows) << tag;
    EXPECT_EQ(t.keyCount(), 2u) << tag;
  }
  t.setOrder(std::string_view("NODAY"));
  XB_ASSERT_OK(t.seek("         3"));
  EXPECT_TRUE(t.found());
  XB_ASSERT_OK(t.seek("        12"));
  EXPECT_FALSE(t.found());  // KIM's, but outside the set
  XB_ASSERT_OK(t.setFilter(""));
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{2, 4, 1, 6}));  // clearing the filter keeps the set
  t.clearRowSet();
  EXPECT_EQ(t.keyCount(), 6u);
}

// What a walk in file order reads to meet the rows of a scoped order: the
// tag's members inside its scope, in the tag's order.
TEST_F(TableNavigation, ScopeRowsAreTheScopedTagsRows) {
  XB_ASSERT_OK(t.setFilter("DRV = \"KIM\""));  // not tested
  struct Case {
    const char* tag;
    const char *top, *bottom;
    std::vector<uint32_t> rows;
  } cases[] = {
      {"NODAY", "         1", "         3", {2, 5, 4, 1}},
      {"DAYTM", "2024.03.02", "2024.03.02", {3, 1, 6}},  // descending
      {"DRV", "", "", {1, 3, 2, 5, 4}},  // no scope: the members, not the row without a driver
      {"", "", "", {}},                  // natural order is no tag
  };
  for (const auto& c : cases) {
    t.setOrder(std::string_view(c.tag));
    if (*c.top) t.setScope(c.top, c.bottom);
    std::vector<uint32_t> rows{99};
    XB_ASSERT_OK(t.scopeRows(&rows));
    EXPECT_EQ(rows, c.rows) << c.tag;
    t.clearScope();
  }
}

TEST_F(TableNavigation, ScopeNoKeyMatches) {
  t.setOrder(std::string_view("NODAY"));
  t.setScope("NULL", "NULL");
  XB_ASSERT_OK(t.goTop());
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.keyCount(), 0u);
}

TEST_F(TableNavigation, DeletedRowsHiddenButReachableByNumber) {
  Table w;
  XB_ASSERT_OK(w.open(dir.path() / "TRIP.DBF"));
  XB_ASSERT_OK(w.goTo(3));
  XB_ASSERT_OK(w.lock());
  XB_ASSERT_OK(w.deleteRecord());
  XB_ASSERT_OK(w.unlock());
  for (const char* tag : {"", "NODAY", "DAYTM", "FARE"}) {
    t.setOrder(std::string_view(tag));
    auto rows = walk(t);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 3u), 0) << tag;
    EXPECT_EQ(rows.size(), 5u) << tag;
  }
  XB_ASSERT_OK(t.goTo(3));
  EXPECT_EQ(t.recNo(), 3u);
  EXPECT_TRUE(t.deleted());
  EXPECT_EQ(t.getTrimmed("NO"), "        12");
  // From a hidden row the next step follows the order.
  t.setOrder(std::string_view("DAYTM"));
  XB_ASSERT_OK(t.goTo(3));
  XB_ASSERT_OK(t.skip(1));
  EXPECT_EQ(t.recNo(), 1u);
  EXPECT_EQ(t.recCount(), 6u);
}

TEST_F(TableNavigation, GoToLandsOnFilteredOutRowsAndBeyondTheEndIsEof) {
  t.setOrder(std::string_view("NODAY"));
  t.setScope("         1", "         7");
  XB_ASSERT_OK(t.setFilter("DRV = \"LEE\" .or. DRV = \"KIM\""));  // shows 2, 5, 1
  struct Case {
    uint32_t rec;
    bool eof;
    uint32_t next;
  } cases[] = {
      {4, false, 1},  // in scope, filtered out: the next step follows the order
      {6, false, 0},  // filtered out, nothing visible after it
      {3, false, 0},  // beyond the scope
      {5, false, 1}, {0, true, 0}, {7, true, 0},
  };
  for (const auto& c : cases) {
    XB_ASSERT_OK(t.goTo(c.rec));
    EXPECT_EQ(t.eof(), c.eof) << c.rec;
    if (c.eof) continue;
    EXPECT_EQ(t.recNo(), c.rec);
    EXPECT_EQ(t.getTrimmed("DRV").empty(), c.rec == 6u) << c.rec;
    XB_ASSERT_OK(t.skip(1));
    EXPECT_EQ(c.next == 0, t.eof()) << c.rec;
    if (c.next) {
      EXPECT_EQ(t.recNo(), c.next) << c.rec;
    }
  }
}

TEST_F(TableNavigation, SkipsStopAtBothEnds) {
  t.setOrder(std::string_view("NODAY"));
  XB_ASSERT_OK(t.goTop());
  XB_ASSERT_OK(t.skip(-1));
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recNo(), 2u);
  XB_ASSERT_OK(t.skip(100));
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recNo(), 7u);
  XB_ASSERT_OK(t.skip(-2));
  EXPECT_EQ(t.recNo(), 6u);
  XB_ASSERT_OK(t.skip(3));
  EXPECT_TRUE(t.eof());
}

TEST_F(TableNavigation, CountsAndDeletesByCondition) {
  uint32_t n = 0;
  XB_ASSERT_OK(t.countWhere("DAY = \"2024.03.0\" .and. FARE > 0", &n));
  EXPECT_EQ(n, 3u);
  XB_ASSERT_OK(t.setFilter("DRV = \"KIM\""));
  XB_ASSERT_OK(t.countWhere("FARE > 0", &n));
  EXPECT_EQ(n, 2u);
  XB_ASSERT_OK(t.setFilter(""));
  XB_ASSERT_OK(t.deleteWhere("DRV = \"LEE\"", &n));
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{1, 3, 4, 6}));
  EXPECT_FALSE(t.countWhere("NOSUCH = 1", &n).isOk());
}

TEST_F(TableNavigation, BadFilterKeepsTheOldOne) {
  XB_ASSERT_OK(t.setFilter("DRV = \"KIM\""));
  xb::Status s = t.setFilter("DRV = = \"");
  EXPECT_EQ(s.code(), xb::StatusCode::BadExpression);
  EXPECT_FALSE(s.message().isEmpty());
  EXPECT_EQ(t.filter(), "DRV = \"KIM\"");
  EXPECT_EQ(walk(t), (std::vector<uint32_t>{1, 3}));
}

}  // namespace
