// The all-customers list over the card's cursors, and the trip history.
#include <gtest/gtest.h>

#include "CardWindowFixture.h"
#include "common/xModuleText.h"
#include "customers/card/uDRGuestAll.h"
#include "customers/card/uDRGuestHistory.h"

using namespace cardtest;

namespace {

using AllWindow = CardWindowTest;

// Opens the list on tables the test already holds, so the list and the card move the same cursor
// and a choice made in one is seen by the other. With no rows, deleting has to stop before the
// confirmation question.
TEST_F(AllWindow, DeleteOnAnEmptyTableAsksNothingAndChangesNothing) {
  TFormDRGuestAll list(context, tables);
  list.show();
  list.DeleteCustomer();
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(tables.slevent.recCount(), 0u);
  EXPECT_EQ(list.positionText(), QStringLiteral("0 / 0"));
}

TEST_F(AllWindow, DeleteRemovesTheCustomerWithItsTripsAndTheCardFollowsTheChoice) {
  addCustomer(tables.drm, 1, cp("가"));
  addCustomer(tables.drm, 2, cp("나"));
  addStats(tables.drs, 1, 2);
  addTrip(tables.drh, 1, "2024.05.01");
  addTrip(tables.drh, 2, "2024.05.02");
  addTrip(tables.drh, 1, "2024.05.03");
  XB_ASSERT_OK(tables.drm.goTo(1));
  TFormDRGuestAll list(context, tables);
  list.show();
  EXPECT_EQ(list.currentRecNo(), 1u);
  // The answer has to be queued before the call, because DeleteCustomer asks while it runs.
  boxes.answer(true);
  list.DeleteCustomer();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("확실히 삭제하겠습니까 ?")));
  EXPECT_EQ(tables.slevent.recCount(), 1u);
  // Order 0 is the natural order, so the walk does not depend on a key. Of the trips of customers
  // 1, 2 and 1, only the middle one may remain.
  tables.drh.setOrder(0);
  int left = 0;
  for (xb::Status s = tables.drh.goTop(); s && !tables.drh.eof(); s = tables.drh.skip(1)) {
    EXPECT_EQ(TrimStr(tables.drh.getString("DRH01")), "2");
    ++left;
  }
  EXPECT_EQ(left, 1);
  EXPECT_EQ(list.currentRecNo(), 2u);
  // Accepting leaves the shared cursor on the row the list moved to after the deletion.
  list.accept();
  EXPECT_EQ(tables.drm.recNo(), 2u);
}

TEST_F(AllWindow, TheCurrentOrdersColumnIsYellow) {
  addCustomer(tables.drm, 1, cp("가"));
  tables.drm.setOrder("SLM02");
  TFormDRGuestAll list(context, tables);
  list.show();
  EXPECT_EQ(list.highlightedColumn(), 2);
  tables.drm.setOrder(0);
  TFormDRGuestAll natural(context, tables);
  natural.show();
  // No column belongs to the natural order, which is reported as -1.
  EXPECT_EQ(natural.highlightedColumn(), -1);
}

TEST_F(AllWindow, HistoryShowsTheCollectedTripsUnderTheName) {
  addTrip(tables.drh, 1, "2024.05.01");
  addTrip(tables.drh, 1, "2024.05.02");
  // The trailing blanks of the stored name must not show in the title.
  TFormDRGuestHistory history(cp("김철수  "), tables.drh, {1, 2});
  EXPECT_EQ(history.windowTitle(), QStringLiteral("과거내역 ( 김철수 )"));
  EXPECT_EQ(history.rows(), 2);
  TFormDRGuestHistory none(cp("박"), tables.drh, {});
  EXPECT_EQ(none.rows(), 0);
}

}  // namespace
