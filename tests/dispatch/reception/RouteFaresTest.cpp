// The route fares rules: values past their limit refused, only the changed cells posted, the
// delete question and delete, the position label in either order, a row deleted meanwhile.
#include "ReceptionFixture.h"
#include "dispatch/reception/RouteFares.h"

namespace {

// The tests call the route functions directly on the shared table t.drc, with no window involved.
// Records 1, 2 and 3 start at 역전, 공항 and 시청, all go to 터미널 and cost 9000, so a test can address a
// row by its record number. A post takes a record number and a list of typed cells, checks them
// and writes them, and the tests then go back to the record to read what was stored. Where a
// second PC matters, another set of tables is opened on the same data.
class RouteFaresTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    for (const char* from : {"역전", "공항", "시청"})
      addRow(t.drc, {{"DRC12", cp(from)}, {"DRC22", cp("터미널")}, {"DRC05", int64_t(9000)}});
  }
};

struct CellCase {
  const char* field;
  const char* typed;
  // The number expected in the field after the post; a negative value means the post must be
  // refused.
  int64_t stored;
};

TEST_F(RouteFaresTest, ValuesPastTheirLimitAreRefusedAndTheRowKeepsItsValue) {
  // `stored` -1: refused with a message naming the column, the row unchanged.
  const CellCase cases[] = {{"DRC03", "999", 999},     {"DRC03", "1000", -1},
                            {"DRC04", "1000", -1},     {"DRC04", "-1", -1},
                            {"DRC05", "999,999", 999999}, {"DRC05", "1000000", -1},
                            {"DRC05", "12000", 12000}, {"DRC05", "99999999999", -1}};
  for (const CellCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    // Accepted cases change record 2 for the cases after them, so the value to compare with is
    // read afresh each time. By the \"1000000\" case the fare is already 999999, not the 9000 of
    // SetUp.
    XB_ASSERT_OK(t.drc.goTo(2));
    const int64_t before = t.drc.getInt(c.field);
    std::string refused;
    const xb::Status s = postRouteRow(t.drc, 2, {{"DRC12", cp("공항")}, {c.field, c.typed}}, &refused);
    XB_ASSERT_OK(t.drc.goTo(2));
    if (c.stored >= 0) {
      XB_EXPECT_OK(s);
      EXPECT_EQ(t.drc.getInt(c.field), c.stored);
    } else {
      EXPECT_FALSE(s.isOk());
      EXPECT_EQ(refused, c.field);
      EXPECT_TRUE(s.message().contains(QStringLiteral("까지 입력할 수 있습니다"))) << s.message().toStdString();
      EXPECT_EQ(t.drc.getInt(c.field), before);
    }
  }
  // Text that is not wholly a number is refused too, rather than read as 12.
  EXPECT_FALSE(postRouteRow(t.drc, 2, {{"DRC05", "12a"}}).isOk());
  // A name longer than its field is refused whole, never cut.
  for (const char* field : {"DRC12", "DRC22"})
    EXPECT_FALSE(checkRouteCell(field, cp("서울역앞광장입구")).isOk()) << field;
  EXPECT_FALSE(checkRouteCell("DRC06", cp("시내외")).isOk());
  XB_EXPECT_OK(checkRouteCell("DRC06", cp("시내")));
  XB_ASSERT_OK(postRouteRow(t.drc, 2, {{"DRC12", cp(" 공항 ")}}));
  XB_ASSERT_OK(t.drc.goTo(2));
  EXPECT_EQ(t.drc.getTrimmed("DRC12"), cp("공항"));
}

TEST_F(RouteFaresTest, APostWritesOnlyTheCellsChangedOverWhatAnotherPcWrote) {
  // The other PC sets the distance to 40 and the fare to 7000. The post after it carries only the
  // fare, so 40 survives and 12000 replaces 7000.
  ReceptionTables other;
  reopen(other);
  XB_ASSERT_OK(postRouteRow(other.drc, 2, {{"DRC03", "40"}, {"DRC05", "7000"}}));
  XB_ASSERT_OK(postRouteRow(t.drc, 2, {{"DRC05", "12,000"}}));
  XB_ASSERT_OK(t.drc.goTo(2));
  EXPECT_EQ(t.drc.getInt("DRC03"), 40);
  EXPECT_EQ(t.drc.getInt("DRC05"), 12000);
  EXPECT_EQ(t.drc.getTrimmed("DRC12"), cp("공항"));
  // Record 0: a row of its own, appended.
  XB_ASSERT_OK(postRouteRow(t.drc, 0, {{"DRC12", cp("항구")}, {"DRC05", "5000"}}));
  EXPECT_EQ(t.drc.recNo(), 4u);
  EXPECT_EQ(t.drc.getTrimmed("DRC12"), cp("항구"));
  EXPECT_EQ(t.drc.getInt("DRC05"), 5000);
}

TEST_F(RouteFaresTest, AHandMadeRouteIsFoundBothWays) {
  // Record 1 becomes 역전 to 시청. The seek names the two places in the opposite order and must still
  // land on it.
  XB_ASSERT_OK(postRouteRow(t.drc, 1, {{"DRC22", cp("시청")}}));
  EXPECT_TRUE(seekRoute(t.drc, cp("시청"), cp("역전")));
  EXPECT_EQ(t.drc.recNo(), 1u);
}

TEST_F(RouteFaresTest, DeleteAsksByNameAndARowGoneMeanwhileIsNotWritten) {
  XB_ASSERT_OK(t.drc.goTo(1));
  EXPECT_EQ(routeDeleteQuestion(t.drc), cp("역전   -->   터미널\r\r확실히 삭제하겠습니까?"));
  ReceptionTables other;
  reopen(other);
  XB_ASSERT_OK(deleteRoute(other.drc, 1));
  // The other PC has already deleted record 1, so the post fails and the old fare of 9000 stays in
  // the deleted row.
  const xb::Status s = postRouteRow(t.drc, 1, {{"DRC05", "5000"}});
  EXPECT_FALSE(s.isOk());
  EXPECT_TRUE(s.message().contains(QStringLiteral("삭제한 자료"))) << s.message().toStdString();
  XB_ASSERT_OK(t.drc.goTo(1));
  EXPECT_TRUE(t.drc.deleted());
  EXPECT_EQ(t.drc.getInt("DRC05"), 9000);
}

TEST_F(RouteFaresTest, PositionCountsInNameOrderOrShowsTheRecordNumber) {
  XB_ASSERT_OK(t.drc.goTo(3));  // 시청: third entered, second by name
  EXPECT_EQ(routePositionLabel(t.drc, false), "3 /       3");  // only the ends trimmed
  ASSERT_TRUE(t.drc.setOrder("DRC12"));
  // By name the order is 공항, 시청, 역전, so record 3 comes second. The record is selected again after
  // the order is set, so that the label is worked out for that row.
  XB_ASSERT_OK(t.drc.goTo(3));
  EXPECT_EQ(routePositionLabel(t.drc, true), "2 /       3");
}

}  // namespace
