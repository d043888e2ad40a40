// The selection mark: fresh tokens, the Enter toggle and what it leaves on
// rows it cannot write.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "customers/selection/SelectionMark.h"

using namespace cardtest;

namespace {

struct Marks : ::testing::Test {
  CardFolder folder;
  xb::Table& drm = folder.tables.drm;

  void SetUp() override {
    for (int n : {1, 2, 3}) addCustomer(drm, n, "x");
  }
  std::string markOf(uint32_t row) {
    EXPECT_TRUE(drm.goTo(row).isOk());
    return drm.getTrimmed("SLM99");
  }
};

TEST_F(Marks, TokensHaveTheirWidthInDigits) {
  std::string token;
  XB_ASSERT_OK(drawSelectionToken(drm, kShopTokenDigits, &token));
  EXPECT_EQ(token.size(), 4u);
  XB_ASSERT_OK(drawSelectionToken(drm, kCustomerTokenDigits, &token));
  ASSERT_EQ(token.size(), 6u);
  EXPECT_EQ(token.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(Marks, ATokenCarriedByARowHiddenByTheFilterIsDrawnAgain) {
  // The generator's first draw is carried by a row the opener's filter
  // hides: the draw must see it and take the next one.
  QRandomGenerator first(7), again(7);
  std::string taken, next;
  XB_ASSERT_OK(drawSelectionToken(drm, kCustomerTokenDigits, &taken, &first));
  XB_ASSERT_OK(drawSelectionToken(drm, kCustomerTokenDigits, &next, &first));
  addRow(drm, {{"SLM05", key(9)}, {"SLM99", taken}});
  const std::string filter = "SLM05 = " + xb::quoteLiteral(key(1));
  XB_ASSERT_OK(drm.setFilter(filter));
  XB_ASSERT_OK(drm.goTop());
  const uint32_t row = drm.recNo();
  std::string token;
  XB_ASSERT_OK(drawSelectionToken(drm, kCustomerTokenDigits, &token, &again));
  EXPECT_NE(token, taken);
  EXPECT_EQ(token, next);
  EXPECT_EQ(drm.filter(), filter);
  EXPECT_EQ(drm.recNo(), row);
}

TEST_F(Marks, EnterTogglesAndMovesOn) {
  const std::string token = "123456";
  XB_ASSERT_OK(drm.goTo(1));
  XB_ASSERT_OK(toggleMark(drm, token));
  EXPECT_EQ(drm.recNo(), 2u);
  EXPECT_EQ(markOf(1), token);
  EXPECT_EQ(markColumnText(drm.getTrimmed("SLM99"), token), QStringLiteral("인쇄"));
  EXPECT_TRUE(markColumnText(drm.getTrimmed("SLM99"), "654321").isEmpty());
  XB_ASSERT_OK(drm.goTo(1));
  XB_ASSERT_OK(toggleMark(drm, token));
  EXPECT_EQ(markOf(1), "");
  // A mark of another token is replaced, not cleared.
  addRow(drm, {{"SLM05", key(4)}, {"SLM99", std::string("654321")}});
  XB_ASSERT_OK(toggleMark(drm, token));
  EXPECT_EQ(markOf(4), token);
}

TEST_F(Marks, NoCurrentRowDoesNothing) {
  XB_ASSERT_OK(drm.goBottom());
  XB_ASSERT_OK(drm.skip(1));
  ASSERT_TRUE(drm.eof());
  XB_ASSERT_OK(toggleMark(drm, "123456"));
  uint32_t marked = 0;
  XB_ASSERT_OK(drm.countWhere(selectedFilter("123456"), &marked));
  EXPECT_EQ(marked, 0u);
}

}  // namespace
