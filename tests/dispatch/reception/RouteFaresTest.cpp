// The route fares rules: values past their limit refused, the delete question and delete, the
// position label in either order, a row deleted meanwhile.
#include "ReceptionFixture.h"
#include "dispatch/reception/RouteFares.h"

namespace {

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
  int64_t stored;
};

TEST_F(RouteFaresTest, NumbersPastTheirLimitAreRefusedAndTheRowKeepsItsValue) {
  // `stored` -1: refused with a message naming the column, the row unchanged.
  const CellCase cases[] = {{"DRC03", "999", 999},     {"DRC03", "1000", -1},
                            {"DRC04", "1000", -1},     {"DRC04", "-1", -1},
                            {"DRC05", "999,999", 999999}, {"DRC05", "1000000", -1},
                            {"DRC05", "12000", 12000}, {"DRC05", "99999999999", -1}};
  for (const CellCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    XB_ASSERT_OK(t.drc.goTo(2));
    const int64_t before = t.drc.getInt(c.field);
    const xb::Status s = setRouteCell(t.drc, 2, c.field, c.typed);
    XB_ASSERT_OK(t.drc.goTo(2));
    if (c.stored >= 0) {
      XB_EXPECT_OK(s);
      EXPECT_EQ(t.drc.getInt(c.field), c.stored);
    } else {
      EXPECT_FALSE(s.isOk());
      EXPECT_TRUE(s.message().contains(QStringLiteral("까지 입력할 수 있습니다"))) << s.message().toStdString();
      EXPECT_EQ(t.drc.getInt(c.field), before);
    }
  }
  EXPECT_FALSE(setRouteCell(t.drc, 2, "DRC05", "12a").isOk());
  XB_ASSERT_OK(setRouteCell(t.drc, 2, "DRC12", cp(" 공항 ")));
  XB_ASSERT_OK(t.drc.goTo(2));
  EXPECT_EQ(t.drc.getTrimmed("DRC12"), cp("공항"));
}

TEST_F(RouteFaresTest, AHandMadeRouteIsFoundBothWays) {
  XB_ASSERT_OK(setRouteCell(t.drc, 1, "DRC22", cp("시청")));
  EXPECT_TRUE(seekRoute(t.drc, cp("시청"), cp("역전")));
  EXPECT_EQ(t.drc.recNo(), 1u);
}

TEST_F(RouteFaresTest, DeleteAsksByNameAndARowGoneMeanwhileIsNotWritten) {
  XB_ASSERT_OK(t.drc.goTo(1));
  EXPECT_EQ(routeDeleteQuestion(t.drc), cp("역전   -->   터미널\r\r확실히 삭제하겠습니까?"));
  ReceptionTables other;
  reopen(other);
  XB_ASSERT_OK(deleteRoute(other.drc, 1));
  EXPECT_FALSE(setRouteCell(t.drc, 1, "DRC05", "5000").isOk());
  XB_ASSERT_OK(t.drc.goTo(1));
  EXPECT_TRUE(t.drc.deleted());
  EXPECT_EQ(t.drc.getInt("DRC05"), 9000);
}

TEST_F(RouteFaresTest, PositionCountsInNameOrderOrShowsTheRecordNumber) {
  XB_ASSERT_OK(t.drc.goTo(3));  // 시청: third entered, second by name
  EXPECT_EQ(routePositionLabel(t.drc, false), "3 /       3");  // only the ends trimmed
  ASSERT_TRUE(t.drc.setOrder("DRC12"));
  XB_ASSERT_OK(t.drc.goTo(3));
  EXPECT_EQ(routePositionLabel(t.drc, true), "2 /       3");
}

}  // namespace
