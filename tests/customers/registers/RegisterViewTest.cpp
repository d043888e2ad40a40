// The customer lists' ranges, position label, print rows and the view of a
// fresh selection.
#include <gtest/gtest.h>

#include <set>

#include "CardFixture.h"
#include "customers/registers/RegisterView.h"
#include "customers/selection/SelectionMark.h"

using namespace cardtest;

namespace {

// Runs range, print and selection filters on a real table of four customers registered from
// January to March 2026, then compares which rows remain. SetUp appends the customers in number
// order, so record number and customer number coincide in every test. markRows stamps rows with
// the fixed token, and shown walks whatever filter is active at that moment and returns the
// visible numbers as a set.
struct RegisterFile : ::testing::Test {
  CardFolder folder;
  xb::Table& drm = folder.tables.drm;
  const std::string token = "222222";

  void SetUp() override {
    const char* days[] = {"2026.01.05", "2026.02.10", "2026.02.20", "2026.03.01"};
    for (int n = 1; n <= 4; ++n)
      addRow(drm, {{"SLM05", key(n)}, {"SLM07", std::string(days[n - 1])}});
  }
  void markRows(std::initializer_list<int> rows) {
    for (int row : rows) {
      XB_ASSERT_OK(drm.goTo(uint32_t(row)));
      XB_ASSERT_OK(toggleMark(drm, token));
    }
  }
  std::set<int> shown() {
    std::set<int> numbers;
    for (xb::Status s = drm.goTop(); s && !drm.eof(); s = drm.skip(1))
      numbers.insert(int(drm.getInt("SLM05")));
    return numbers;
  }
};

TEST_F(RegisterFile, RangesOfTheThreeKinds) {
  struct {
    RangeKind kind;
    const char* from;
    const char* to;
    QString text;
    std::set<int> rows;
  } cases[] = {
      {RangeKind::Day, "2026.02.10", "", QStringLiteral("일별: 2026.02.10"), {2}},
      {RangeKind::Month, "2026.02", "", QStringLiteral("월별: 2026.02"), {2, 3}},
      {RangeKind::Period,
       "2026.01.05",
       "2026.02.20",
       QStringLiteral("기간별: 2026.01.05 ~ 2026.02.20"),
       {1, 2, 3}},
  };
  for (const auto& c : cases) {
    const RegisterRange r = registerRange(c.kind, c.from, c.to);
    EXPECT_EQ(r.text, c.text);
    // Each case replaces the filter of the one before, so no clearing is needed between them.
    XB_ASSERT_OK(drm.setFilter(r.filter));
    EXPECT_EQ(shown(), c.rows) << r.filter;
  }
  EXPECT_EQ(registerRange(RangeKind::Month, "2026.02", "", QStringLiteral("월별 : ")).text,
            QStringLiteral("월별 : 2026.02"));
  EXPECT_EQ(rangeLabel(QStringLiteral("일별: 2026.02.10")),
            QStringLiteral(" ( 일별: 2026.02.10 )"));
  EXPECT_EQ(rangeLabel({}), QStringLiteral("( 범위설정을 하세요 )"));
  // A first argument of 0 gives row and total; any other count is shown alone.
  EXPECT_EQ(positionLabel(0, 3, 40), QStringLiteral("3 / 40"));
  EXPECT_EQ(positionLabel(7, 3, 40), QStringLiteral("7"));
}

TEST_F(RegisterFile, PrintTakesTheMarkedRowsElseTheRangeElseAll) {
  const std::string range = registerRange(RangeKind::Month, "2026.02", "").filter;
  XB_ASSERT_OK(filterForPrint(drm, token, "", 4));
  EXPECT_EQ(shown(), (std::set<int>{1, 2, 3, 4}));
  markRows({1});  // outside the range
  // Customer 1 was registered in January, so its mark selects nothing inside February and the
  // print falls back to the whole range, rows 2 and 3.
  XB_ASSERT_OK(filterForPrint(drm, token, range, 3));
  EXPECT_EQ(drm.recNo(), 3u);
  EXPECT_EQ(shown(), (std::set<int>{2, 3}));
  markRows({2});
  XB_ASSERT_OK(filterForPrint(drm, token, range, 3));
  EXPECT_EQ(shown(), (std::set<int>{2}));
  // Without a range both marks count, including customer 1, which the February filter had hidden.
  XB_ASSERT_OK(filterForPrint(drm, token, "", 3));
  EXPECT_EQ(shown(), (std::set<int>{1, 2}));
}

TEST_F(RegisterFile, ASelectionIsShownOnlyWhenTheOperatorSaysYes) {
  QString asked;
  // The comma expression records the question and then returns the answer.
  auto yes = [&](const QString& q) { return asked = q, true; };
  auto no = [&](const QString& q) { return asked = q, false; };
  XB_ASSERT_OK(showSelection(drm, token, yes));
  EXPECT_TRUE(asked.isEmpty());  // nothing selected: no question
  EXPECT_TRUE(drm.filter().empty());
  markRows({2, 3});
  XB_ASSERT_OK(showSelection(drm, token, yes));
  EXPECT_EQ(asked, QStringLiteral("전체 4개중에\n2개의 자료가 선택되었습니다.\n\n"
                                  "선택된 자료만 보시겠습니까?"));
  EXPECT_EQ(shown(), (std::set<int>{2, 3}));
  // Declining leaves no filter and puts the table on its last row, record 4.
  XB_ASSERT_OK(showSelection(drm, token, no));
  EXPECT_TRUE(drm.filter().empty());
  EXPECT_EQ(drm.recNo(), 4u);
}

}  // namespace
