// Master rows: add, change only what changed, delete, the confirmation text,
// and a row another PC deleted meanwhile.
#include <gtest/gtest.h>

#include "StatusAssertions.h"
#include "TempDir.h"
#include "TestText.h"
#include "books/masters/MasterEntry.h"
#include "data/tables/BookTables.h"

namespace {

// Calls the master-row functions directly on a loan table, without a window. Saving takes field
// and text pairs and a record number, where 0 adds a row and any other number changes that record.
// Refusals are checked both by the returned status and by what the table holds afterwards.
class MasterEntryTest : public ::testing::Test {
 protected:
  TempDir dir;
  xb::Table loans;
  void SetUp() override {
    XB_ASSERT_OK(SLLTableCreate(dir / "SLL.DBF"));
    XB_ASSERT_OK(SLLTableOpen(loans, dir.path()));
  }
};

TEST_F(MasterEntryTest, ANewLoanWithBlankAmountsStoresZero) {
  // A blank amount and one without digits both end up as 0.
  XB_ASSERT_OK(books::saveMasterRow(
      loans, {{"SLL01", cp("시설자금")}, {"SLL02", "2024.01.02"}, {"SLL05", ""}, {"SLL06", "원"}},
      0));
  ASSERT_EQ(loans.recCount(), 1u);
  XB_ASSERT_OK(loans.goTo(1));
  EXPECT_EQ(loans.getTrimmed("SLL01"), cp("시설자금"));
  EXPECT_EQ(loans.getInt("SLL05"), 0);
  EXPECT_EQ(loans.getInt("SLL06"), 0);
  // The question shows the name at its full field width, not trimmed.
  EXPECT_EQ(books::deleteQuestion(loans),
            loans.getString("SLL01") + " 2024.01.02" + cp("\r\r 확실히 삭제하겠습니까 ?"));
}

TEST_F(MasterEntryTest, AWideAmountIsRefusedAndNoRowIsAdded) {
  // Nine digits fit a 32-bit integer, so it is the field's width that refuses them.
  EXPECT_FALSE(books::saveMasterRow(loans, {{"SLL01", "A"}, {"SLL06", "123456789"}}, 0));
  // Beyond 32 bits too: refused, never stored as 0.
  EXPECT_FALSE(books::saveMasterRow(loans, {{"SLL01", "A"}, {"SLL06", "99999999999"}}, 0));
  EXPECT_EQ(loans.recCount(), 0u);
}

TEST_F(MasterEntryTest, ARowAnotherPcDeletedIsNeitherChangedNorDeletedAgain) {
  XB_ASSERT_OK(books::saveMasterRow(loans, {{"SLL01", "A"}}, 0));
  xb::Table other;
  XB_ASSERT_OK(SLLTableOpen(other, dir.path()));
  // The deletion goes through a second table, so the calls on loans must notice a change they did
  // not make. Record 7 below was never there and is refused too.
  XB_ASSERT_OK(books::deleteMasterRow(other, 1));
  EXPECT_FALSE(books::saveMasterRow(loans, {{"SLL01", "B"}}, 1));
  EXPECT_FALSE(books::deleteMasterRow(loans, 1));
  EXPECT_FALSE(books::saveMasterRow(loans, {{"SLL01", "B"}}, 7));
  XB_ASSERT_OK(loans.goTo(1));
  EXPECT_EQ(loans.getTrimmed("SLL01"), "A");
}

}  // namespace
