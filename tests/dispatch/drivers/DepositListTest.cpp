// The deposits of closed trips: the list's rows, Space, the entry's save
// and continue, the totals, and the fare-to-deposit table.
#include <gtest/gtest.h>

#include <QTableView>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"
#include "data/tables/CodeTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/DriverTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/drivers/DepositRules.h"
#include "dispatch/drivers/uDRDayCostDone.h"
#include "dispatch/drivers/uDRDayCostIN.h"
#include "dispatch/drivers/uDRDayCostInTable.h"

// Checks deposit entry for closed trips against real tables in a temporary data folder. SetUp
// writes one driver and six trips, and the tests then work through the list, the entry dialog, the
// save rules and the fare table editor. The list and the editor get only the context, while the
// entry dialog shares the fixture's open tables and so depends on their order, filter and current
// record. Results are read back from the tables by record number.
class DepositListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
    XB_ASSERT_OK(DRHTableOpen(drh, dir.path()));
    XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
    addRow(drn,
           {{"DRN01", std::string("         1")}, {"DRN03", cp("박기사")}, {"DRN40", int64_t(20)}});
    // 1: 박기사 2024.02.29, 25,000, deposit 5,000 not dated;
    // 2: 박기사 2024.03.01, 20,000, no deposit;
    // 3: 이\"기사 2024.03.01, 10,000, deposited;
    // 4: cancelled; 5: no driver; 6: 2024.02.28 (outside one day).
    const struct {
      const char* driver;
      const char* date;
      const char* number;
      int64_t fare, deposit;
      const char* depositDate;
      const char* cancelled;
    } trips[] = {{"박기사", "2024.02.29", "1", 25000, 5000, "", " "},
                 {"박기사", "2024.03.01", "2", 20000, 0, "", " "},
                 {"이\"기사", "2024.03.01", "3", 10000, 10000, "2024.03.01", " "},
                 {"박기사", "2024.03.01", "4", 9000, 0, "", "Y"},
                 {"", "2024.03.01", "5", 9000, 0, "", " "},
                 {"박기사", "2024.02.28", "6", 9000, 0, "", " "}};
    for (const auto& t : trips)
      addRow(drh, {{"DRH10", cp(t.driver)},
                   {"DRH04", std::string(t.date)},
                   {"DRH30", std::string(t.number)},
                   {"DRH11", t.fare},
                   {"DRH14", t.deposit},
                   {"DRH16", std::string(t.depositDate)},
                   {"DRH20", std::string(t.cancelled)}});
  }
  // Moves the shared table's current record, so a test that goes on with the entry dialog must
  // position the table again.
  int64_t deposit(uint32_t recNo) {
    EXPECT_TRUE(drh.goTo(recNo).isOk());
    return drh.getInt("DRH14");
  }
  std::string depositDate(uint32_t recNo) {
    EXPECT_TRUE(drh.goTo(recNo).isOk());
    return drh.getTrimmed("DRH16");
  }

  // Members are built in this order: the folder must exist before the override points to it, and
  // the override must stand before the context resolves its folders.
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  AppContext context{resolveAppFolders()};
  ScriptedMessageBoxes boxes;
  xb::Table drh, drn;
};

TEST_F(DepositListTest, TheListSpaceAndTheTotals) {
  TFormDRDayCostDone list(context);
  list.DepositDate = "2024.03.01";
  list.show();
  EXPECT_EQ(list.windowTitle(),
            QStringLiteral("마감자료 드라이버별 입금처리 ( 입금일자 : 2024.03.01 )"));
  // Trip 4 is cancelled, 5 has no driver and 6 is dated too early. 2024 is a leap year, so trip 1
  // of 02.29 is just one day before 03.01.
  EXPECT_EQ(list.rowCount(), 3);  // 1, 2 and 3: by driver, date
  EXPECT_EQ(list.countText(), QStringLiteral("3 건"));
  list.grid()->setCurrentIndex(list.grid()->model()->index(0, 0));  // trip 1
  list.Settle();
  EXPECT_EQ(depositDate(1), "2024.03.01");
  // Settling dates the trip and moves on to the next row, ready for the next Space.
  EXPECT_EQ(list.grid()->currentIndex().row(), 1);
  list.ShowTotals();
  ASSERT_EQ(boxes.texts().size(), 1);
  // 5,000 + 0 + 10,000 = 15,000; trip 2 counts as a trip though it has no deposit.
  EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("건수 : 3 건\r합계 : 15,000 원")));
  // The wider span lets in trip 6 of 02.28; the cancelled and driverless trips stay out.
  list.SetSpan(1);
  EXPECT_EQ(list.rowCount(), 4);
}

TEST_F(DepositListTest, TheEntryProposesSavesAndContinues) {
  std::vector<FareDeposit> table{{20000, 8000}};
  drn.setOrder("DRN03");
  drh.setOrder("DRH10");
  // Continue looks for the next open trip through this order and filter, so both are set before
  // the entry starts.
  XB_ASSERT_OK(drh.setFilter(depositListFilter(depositBaseFilter("2024.03.01", 1, false), "")));
  XB_ASSERT_OK(drh.goTo(2));
  TFormDRDayCostIN entry(drh, drn, table);
  entry.DepositDate = "2024.03.01";
  entry.DepositType = "3";
  entry.ProposeDeposit();
  // Trip 2's fare of 20,000 matches the table's only row, which proposes 8,000.
  EXPECT_EQ(DigitsOnly(entry.amountBox()->Text()), "8000");
  EXPECT_EQ(entry.shownText("DRH11"), QStringLiteral("   20,000"));
  entry.amountBox()->SetText("25");
  entry.LeaveAmount();
  // Amounts are typed in thousands here: 25 becomes 25,000 on leaving the box.
  EXPECT_EQ(DigitsOnly(entry.amountBox()->Text()), "25000");
  entry.EnterDate();
  // The trip had no date, so entering the box fills in DepositDate.
  EXPECT_EQ(entry.dateBox()->Text(), "2024.03.01");
  entry.Continue();
  EXPECT_EQ(deposit(2), 25000);
  EXPECT_EQ(depositDate(2), "2024.03.01");
  // Nothing open after trip 2 in the list: told, left on the trip saved.
  EXPECT_EQ(boxes.texts().last(), QStringLiteral("더이상 입금처리할 자료가 없습니다."));

  // Amount 1 without thousands: the date is cleared, saved without one.
  XB_ASSERT_OK(drh.goTo(2));
  // With thousands off, the typed 1 stays 1 instead of becoming 1,000.
  entry.AmountInThousands = false;
  entry.ProposeDeposit();
  entry.amountBox()->SetText("1");
  entry.LeaveAmount();
  entry.EnterDate();
  EXPECT_TRUE(entry.SaveDeposit());
  EXPECT_EQ(deposit(2), 1);
  EXPECT_EQ(depositDate(2), "");
}

TEST_F(DepositListTest, SaveRefusesBadDatesTooLargeAmountsAndChangedTrips) {
  XB_ASSERT_OK(drh.goTo(2));
  // The row as read is handed to each save, which compares it with the table to notice a trip
  // changed meanwhile.
  const DepositRow stored = depositRowOf(drh);
  // February 2024 ends on the 29th, so this date does not exist.
  EXPECT_FALSE(saveDeposit(drh, stored, 100, "2024.02.30").isOk());
  // One more than 9,999,999, the largest amount accepted below.
  EXPECT_FALSE(saveDeposit(drh, stored, 10000000, "").isOk());
  // The driver "x" differs from the stored one, so the save is refused.
  EXPECT_FALSE(saveDeposit(drh, DepositRow{2, "x", stored.date}, 100, "").isOk());
  EXPECT_EQ(deposit(2), 0);
  // A date of only blanks and dots, as an unfilled mask gives, counts as no date.
  XB_ASSERT_OK(saveDeposit(drh, stored, 9999999, "    .  .  "));
  EXPECT_EQ(deposit(2), 9999999);
  EXPECT_EQ(depositDate(2), "");
}

TEST_F(DepositListTest, TheDriverFilterTakesTheNameLiterally) {
  // The quote inside the name must not end the string in the filter expression, and the trailing
  // blanks must not prevent the match.
  XB_ASSERT_OK(drh.setFilter(
      depositListFilter(depositBaseFilter("2024.03.01", 1, false), cp("이\"기사  "))));
  uint32_t count = 0;
  XB_ASSERT_OK(drh.countWhere(".T.", &count));
  EXPECT_EQ(count, 1u);
  int64_t trips = 0, sum = 0;
  // The totals follow the table's filter, so only trip 3 is summed.
  depositTotals(drh, &trips, &sum);
  EXPECT_EQ(trips, 1);
  EXPECT_EQ(sum, 10000);
}

TEST_F(DepositListTest, TheFareTableEditorFillsTenRowsAndWritesDigits) {
  xb::Table slwith;
  XB_ASSERT_OK(SLWITHTableOpen(slwith, dir.path()));
  for (int i = 0; i < 3; ++i) addRow(slwith, {{"SLCOM12", std::string("20000")}});
  // Closed here because the editor opens the table by itself; the inner block ends the editor
  // before the table is reopened.
  slwith.close();
  {
    TFormDRDayCostInTable editor(context);
    EXPECT_EQ(DigitsOnly(editor.box(0, false)->Text()), "20000");
    editor.box(1, true)->SetText("8,000");
    editor.Ok();
  }
  XB_ASSERT_OK(SLWITHTableOpen(slwith, dir.path()));
  // Three rows existed, so the editor added seven.
  EXPECT_EQ(slwith.recCount(), 10u);
  const std::vector<FareDeposit> rows = fareDepositTable(slwith);
  // The comma is dropped on saving, and the fare already in the row is kept.
  EXPECT_EQ(rows[1], (FareDeposit{20000, 8000}));
  // Index 5 is one of the added rows; its empty texts read as zeros.
  EXPECT_EQ(rows[5], (FareDeposit{0, 0}));
}
