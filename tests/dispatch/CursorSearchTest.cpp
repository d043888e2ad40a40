// Narrowing a shared cursor to a search: the matches counted with the
// cursor on the first, and a refused filter never left behind.
#include "ReceptionFixture.h"
#include "dispatch/CursorSearch.h"
#include "platform/table/Table.h"

namespace {

class CursorSearchTest : public ReceptionFixture {};

TEST_F(CursorSearchTest, CountsTheMatchesAndStandsOnTheFirst) {
  addRow(t.drm, {{"SLM01", cp("이민호")}});
  addRow(t.drm, {{"SLM01", cp("이민호")}});
  t.drm.setOrder(0);
  uint32_t count = 99;
  XB_ASSERT_OK(narrowCursor(t.drm, "SLM01 = " + xb::quoteLiteral(cp("이민호")), &count));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(t.drm.recNo(), 2u);  // the fixture's card is row 1
  EXPECT_FALSE(t.drm.filter().empty());
  clearCursorSearch(t.drm);
  EXPECT_TRUE(t.drm.filter().empty());
}

TEST_F(CursorSearchTest, ARefusedFilterLeavesTheCursorUnfiltered) {
  XB_ASSERT_OK(t.drm.setFilter("SLM01 = 'nobody'"));  // an earlier search's filter
  uint32_t count = 99;
  const xb::Status s = narrowCursor(t.drm, "SLM01 = .and.", &count);
  EXPECT_FALSE(s.isOk());
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(t.drm.filter().empty());
}

}  // namespace
