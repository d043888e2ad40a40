// Deleting a customer from the card (trips unlinked) and from the list
// (trips deleted), on a folder with trips by number and by telephone and a
// customer it referred.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "customers/card/CustomerDelete.h"

using namespace cardtest;

namespace {

// Sets up two customers whose trips and statistics show how far a deletion reaches, then runs
// deleteCustomer on customer 1 or on a blank-numbered row. Customer 1 has two trips by number and
// one that matches only by telephone; customer 2 has one trip and names customer 1 as referrer.
// recNo is read right after customer 1 is added, because the next addCustomer moves the table on.
// tripOwners() gives the state of the trips after each run, and the event table shows whether the
// deletion was logged.
struct DeleteFolder : CardFolder {
  uint32_t recNo = 0;
  DeleteFolder() {
    addCustomer(tables.drm, 1, cp("김철수"), "010-1234-5678");
    recNo = tables.drm.recNo();
    addCustomer(tables.drm, 2, cp("이영희"));
    addStats(tables.drs, 1, 3);
    addStats(tables.drs, 2, 4, /*referrer=*/1);
    addTrip(tables.drh, 1, "2024.05.01");
    addTrip(tables.drh, 1, "2024.05.02");
    addTrip(tables.drh, 2, "2024.05.03");
    addTrip(tables.drh, 0, "2024.05.04", "01012345678");  // by telephone only
  }
  // DRH01 of every trip, in natural order.
  std::vector<std::string> tripOwners() {
    std::vector<std::string> owners;
    // Order 0 switches off any index, so the owners come in the order the trips were added.
    // Deleted trips do not appear in the walk, which also ends at the first failing status.
    tables.drh.setOrder(0);
    for (xb::Status s = tables.drh.goTop(); s && !tables.drh.eof(); s = tables.drh.skip(1))
      owners.push_back(TrimStr(tables.drh.getString("DRH01")));
    return owners;
  }
};

TEST(CustomerDelete, CardUnlinksTheTripsAndDropsStatisticsAndCard) {
  DeleteFolder f;
  XB_ASSERT_OK(deleteCustomer(f.tables, f.recNo, key(1), TripHandling::Unlink, kNow));
  // Unlinking blanks the owner of trips 1 and 2 but keeps the rows, so there are still four
  // entries.
  EXPECT_EQ(f.tripOwners(), (std::vector<std::string>{"", "", "2", ""}));
  // SeekRecNo returns 0 when no row has the key.
  EXPECT_EQ(SeekRecNo(f.tables.drs, "SLM05", key(1), false), 0u);
  ASSERT_NE(SeekRecNo(f.tables.drs, "SLM05", key(2), true), 0u);
  EXPECT_EQ(f.tables.drs.getString("DRS01"), key(1));  // the referred keep their referrer
  // A deleted record can still be reached by its number, which is how its mark is checked.
  XB_ASSERT_OK(f.tables.drm.goTo(f.recNo));
  EXPECT_TRUE(f.tables.drm.deleted());
  ASSERT_EQ(f.tables.slevent.recCount(), 1u);
  XB_ASSERT_OK(f.tables.slevent.goTop());
  EXPECT_EQ(f.tables.slevent.getTrimmed("SLEVENT04"), cp("삭제"));
  EXPECT_EQ(f.tables.slevent.getString("SLEVENT05"), key(1));
}

TEST(CustomerDelete, ListDeletesTheTripsOfTheNumberOnly) {
  DeleteFolder f;
  XB_ASSERT_OK(deleteCustomer(f.tables, f.recNo, key(1), TripHandling::Delete, kNow));
  // Both trips of customer 1 are gone. The telephone-only trip stays, since only DRH01 decides
  // what is deleted.
  EXPECT_EQ(f.tripOwners(), (std::vector<std::string>{"2", ""}));
  EXPECT_EQ(f.tables.slevent.recCount(), 1u);
}

TEST(CustomerDelete, ARowDeletedMeanwhileIsReportedAndNothingWritten) {
  DeleteFolder f;
  {
    // A second handle on the same file plays the other user. It commits and unlocks before the
    // block closes it, so the deletion is visible to f.tables and no lock is left in the way.
    xb::Table other;
    XB_ASSERT_OK(other.open(f.dir.path() / "DRM.DBF"));
    XB_ASSERT_OK(other.goTo(f.recNo));
    XB_ASSERT_OK(other.lock());
    XB_ASSERT_OK(other.deleteRecord());
    XB_ASSERT_OK(other.commit());
    XB_ASSERT_OK(other.unlock());
  }
  const xb::Status s = deleteCustomer(f.tables, f.recNo, key(1), TripHandling::Unlink, kNow);
  EXPECT_EQ(s.code(), xb::StatusCode::NotFound);
  // The missing card must be noticed before anything is written: all owners are as set up and no
  // event is logged.
  EXPECT_EQ(f.tripOwners(), (std::vector<std::string>{"1", "1", "2", ""}));
  EXPECT_EQ(f.tables.slevent.recCount(), 0u);
}

TEST(CustomerDelete, ABlankNumberedRowLeavesUnlinkedTripsAlone) {
  DeleteFolder f;
  addRow(f.tables.drm, {{"SLM01", cp("번호없음")}});
  const uint32_t blank = f.tables.drm.recNo();
  // Trip 4 also has a blank DRH01. Matching on the blank number would delete it, so here only the
  // card row goes, without a log entry.
  XB_ASSERT_OK(deleteCustomer(f.tables, blank, "", TripHandling::Delete, kNow));
  XB_ASSERT_OK(f.tables.drm.goTo(blank));
  EXPECT_TRUE(f.tables.drm.deleted());
  EXPECT_EQ(f.tripOwners(), (std::vector<std::string>{"1", "1", "2", ""}));
  EXPECT_EQ(f.tables.slevent.recCount(), 0u);
}

}  // namespace
