// Renumbering a customer: every carried row moves or none does, also with
// another PC holding a row or taking the new number meanwhile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "CardFixture.h"
#include "ChildProcess.h"
#include "customers/card/CustomerRenumber.h"
#include "data/units/ChangeLog.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"

using namespace cardtest;

namespace {

// Runs renumberCustomer on a folder on disk and counts, by filter expression, the rows that hold
// the old and the new number afterwards. SetUp fills the tables and lets its handles close;
// renumber() passes only the folder, and rowsOf() and logRows() open the tables afresh, so the
// counts show what was really stored. A success moves the counts {1, 1, 3, 1} from 12 to the new
// number and adds one log row; a refusal must leave both as they were.
uint32_t countOf(xb::Table& t, const std::string& expression) {
  uint32_t n = 0;
  EXPECT_TRUE(t.countWhere(expression, &n).isOk());
  return n;
}

// Customer 12 with a statistics row, three closed trips, one open trip, two
// customers he referred and a legacy and a JPEG picture.
struct Renumber : ::testing::Test {
  TempDir dir;
  // Record number of customer 12 in DRM. renumber() passes it whatever its `from` is, so it stands
  // for the row the dialog was opened on.
  uint32_t card12 = 0;

  void SetUp() override {
    makeCardFolder(dir.path());
    // makeCardFolder does not create the open trips' table, so it is added here.
    XB_ASSERT_OK(DRDTableCreate(dir.path() / "DRD.DBF"));
    CardTables t;
    XB_ASSERT_OK(t.open(dir.path()));
    addCustomer(t.drm, 3, "a");
    addCustomer(t.drm, 12, "b");
    card12 = t.drm.recNo();
    addCustomer(t.drm, 20, "c");
    addStats(t.drs, 12, 3);
    // Customers 3 and 20 name 12 as their referrer in DRS01, a field that a renumbering leaves
    // alone.
    addStats(t.drs, 3, 1, 12);
    addStats(t.drs, 20, 1, 12);
    for (const char* day : {"2024.01.02", "2024.03.04", "2024.05.06"}) addTrip(t.drh, 12, day);
    addTrip(t.drh, 0, "2024.05.06");  // an orphan of a deleted card
    xb::Table drd;
    XB_ASSERT_OK(DRDTableOpen(drd, dir.path()));
    addRow(drd, {{"DRD01", key(12)}, {"DRD04", std::string("2024.06.01")}});
    std::filesystem::create_directories(dir.path() / "IMAGE");
    std::ofstream(dir.path() / "IMAGE" / "M12.OLE") << "ole";
    std::ofstream(dir.path() / "IMAGE" / "M12.JPG") << "jpg";
  }

  xb::Status renumber(int from, int to) {
    const std::string oldNo = key(from), newNo = key(to);
    // Old number, new number and record go together: the record must still hold the old number
    // when the change is made.
    return renumberCustomer(dir.path(), {oldNo, newNo, card12}, kNow);
  }

  // Rows holding customer `number` in DRM, DRS, DRH, DRD.
  std::vector<uint32_t> rowsOf(int number) {
    CardTables t;
    EXPECT_TRUE(t.open(dir.path()).isOk());
    xb::Table drd;
    EXPECT_TRUE(DRDTableOpen(drd, dir.path()).isOk());
    const std::string k = xb::quoteLiteral(key(number));
    return {countOf(t.drm, "SLM05 = " + k), countOf(t.drs, "SLM05 = " + k),
            countOf(t.drh, "DRH01 = " + k), countOf(drd, "DRD01 = " + k)};
  }

  uint32_t logRows() {
    xb::Table log;
    EXPECT_TRUE(SLEVENTTableOpen(log, dir.path()).isOk());
    // The expression is true for every row, so this counts the whole log.
    return countOf(log, ".T.");
  }
};

TEST_F(Renumber, CarriesCardStatisticsAndTripsAndLogsOnce) {
  XB_ASSERT_OK(renumber(12, 7));
  EXPECT_EQ(rowsOf(7), (std::vector<uint32_t>{1, 1, 3, 1}));
  EXPECT_EQ(rowsOf(12), (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(logRows(), 1u);
  CardTables t;
  XB_ASSERT_OK(t.open(dir.path()));
  // The referrers keep the old number, the JPEG stays, the legacy picture moves.
  EXPECT_EQ(countOf(t.drs, "DRS01 = " + xb::quoteLiteral(key(12))), 2u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "IMAGE" / "M12.JPG"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "IMAGE" / "M7.OLE"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "IMAGE" / "M12.OLE"));
  // The orphaned trip is nobody's still.
  EXPECT_EQ(countOf(t.drh, "EMPTY(DRH01)"), 1u);
}

TEST_F(Renumber, ARowHeldByAnotherPcChangesNothing) {
  const auto saved = xb::lockTimeout();
  // Limits the wait for the held row to 200 ms. The setting is not tied to this test's tables, so
  // the earlier value is put back after the attempt.
  xb::setLockTimeout(std::chrono::milliseconds(200));
  xb::Status s;
  {
    xb::Table drh;  // the child's copy keeps its lock
    // Record 2 is the second of the customer's three closed trips, so a renumbering that wrote row
    // by row could already have changed the first. The child keeps the lock while otherPc lives,
    // so the attempt has to run inside this block.
    HeldByChild otherPc([&] { return DRHTableOpen(drh, dir.path()) && drh.goTo(2) && drh.lock(); });
    ASSERT_TRUE(otherPc.held());
    s = renumber(12, 7);
  }
  xb::setLockTimeout(saved);
  EXPECT_FALSE(s.isOk());
  EXPECT_FALSE(s.message().isEmpty());
  // All three trips still under 12 and none under 7 show that nothing was carried halfway.
  EXPECT_EQ(rowsOf(12), (std::vector<uint32_t>{1, 1, 3, 1}));
  EXPECT_EQ(rowsOf(7), (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(logRows(), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "IMAGE" / "M12.OLE"));
}

TEST_F(Renumber, ANumberTakenSinceTheDialogIsRefused) {
  // Another process adds customer 7 after the card was chosen. Its result tells the failures
  // apart: 1 if the table did not open, 2 if the row was not added.
  ASSERT_EQ(inChild([&] {
              xb::Table drm;
              if (!DRMTableOpen(drm, dir.path())) return 1;
              return tryAddRow(drm, {{"SLM05", key(7)}}).isOk() ? 0 : 2;
            }),
            0);
  EXPECT_FALSE(renumber(12, 7).isOk());
  // Only the rows of 12 are compared, since number 7 now rightly belongs to the other card.
  EXPECT_EQ(rowsOf(12), (std::vector<uint32_t>{1, 1, 3, 1}));
  EXPECT_EQ(logRows(), 0u);
}

TEST_F(Renumber, BlankNumbersAreRefused) {
  const std::string blank(10, ' ');
  EXPECT_FALSE(renumberCustomer(dir.path(), {blank, key(7), card12}, kNow).isOk());
  EXPECT_FALSE(renumberCustomer(dir.path(), {key(12), blank, card12}, kNow).isOk());
  CardTables t;
  XB_ASSERT_OK(t.open(dir.path()));
  // The orphaned trip has a blank DRH01, so a blank old number would match it. It must still be
  // there, unowned, after both refusals.
  EXPECT_EQ(countOf(t.drh, "EMPTY(DRH01)"), 1u);
  EXPECT_EQ(logRows(), 0u);
}

TEST_F(Renumber, ACardRenumberedMeanwhileIsRefused) {
  XB_ASSERT_OK(renumber(12, 7));
  // The record now holds 7, so a second request that still names 12 as the old number no longer
  // fits its row. The rows stay under 7 and the log keeps its one entry.
  EXPECT_FALSE(renumber(12, 8).isOk());
  EXPECT_EQ(rowsOf(7), (std::vector<uint32_t>{1, 1, 3, 1}));
  EXPECT_EQ(logRows(), 1u);
}

}  // namespace
