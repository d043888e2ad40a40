// Saving new and changed customers: every field and key of the DRM row, the
// DRS row, the change log, the number check and the merge over a row
// another PC changed meanwhile.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "common/xModuleDataset.h"
#include "customers/card/CustomerSave.h"

using namespace cardtest;

namespace {

// Drives saveNewCustomer and saveChangedCustomer directly, with no window, and reads the tables
// back to see what reached them. A new customer needs an entry, its statistics and a flag that
// lets the save pick the number itself. A change needs two snapshots, the values as shown and the
// values as edited, because what differs between them decides whether a count on file is
// overwritten. The record number must come from the same row the shown entry was read from.
// Counting the log rows tells a completed save from a refused one, which has to leave the log
// untouched.
uint32_t logRows(CardTables& t) { return t.slevent.recCount(); }

TEST(CustomerSave, NewCustomerWritesEveryFieldKeyStatsAndOneLogRow) {
  CardFolder f;
  CustomerStats stats;
  stats.referrerNo = key(7);
  stats.referrerName = cp("추천인");
  stats.points = 1200;
  stats.trips = 3;
  stats.amount = 45000;
  stats.lastTrip = "2024.05.30";
  // With false the typed number is either used or refused, while true would let the save choose
  // another. The typed "12" comes back as the padded key.
  const SaveResult r = saveNewCustomer(f.tables, sampleEntry("12"), stats, false, kNow);
  XB_ASSERT_OK(r.status);
  ASSERT_EQ(r.outcome, SaveOutcome::Saved);
  EXPECT_EQ(r.number, key(12));

  xb::Table& drm = f.tables.drm;
  XB_ASSERT_OK(drm.goTo(r.recNo));
  // Several of these are derived from others and must move with them: CID12 is SLM12 without its
  // dashes, SLM12N its last four digits, and SLM55 joins name, vehicle, telephone digits and
  // mobile digits in that order. The blank before 02 in SLM27 is part of the value, but CID27
  // drops it.
  const std::pair<const char*, std::string> expected[] = {
      {"SLM05", key(12)},
      {"SLM01", cp("홍길동")},
      {"SLM02", cp("서울12가3456")},
      {"SLM03", "3456"},
      {"SLM04", cp("일반")},
      {"SLM07", "2024.06.01"},
      {"SLM12", "010-1234-5678"},
      {"CID12", "01012345678"},
      {"SLM12N", "5678"},
      {"SLM27", " 02-555-1234"},
      {"CID27", "025551234"},
      {"SLM27N", "1234"},
      {"SLM18", "hong@naver.com"},
      {"SLM21", "136-010"},
      {"SLM39", "2"},
      {"SLM55", cp("홍길동서울12가3456025551234") + "01012345678"},
      {"SLM56", cp("출구앞정문옆")},
      {"SLM66", cp("서울성북구똠동") + "12-3ABC"},
      {"DRD06", cp("역전")},
      {"DRM05", "ab12"},
  };
  for (const auto& [field, value] : expected) EXPECT_EQ(drm.getTrimmed(field), value) << field;
  EXPECT_EQ(drm.getMemo("SLM88"), cp("메모"));

  xb::Table& drs = f.tables.drs;
  // Zero means no row was found. The test stops here in that case, since the reads below depend on
  // the seek having placed the table on the row.
  ASSERT_NE(SeekRecNo(drs, "SLM05", key(12), true), 0u);
  EXPECT_EQ(drs.getTrimmed("SLM01"), cp("홍길동"));
  EXPECT_EQ(drs.getString("DRS01"), key(7));
  EXPECT_EQ(drs.getTrimmed("DRS02"), cp("추천인"));
  EXPECT_EQ(drs.getInt("DRS03"), 1200);
  EXPECT_EQ(drs.getInt("DRS07"), 3);
  EXPECT_EQ(drs.getInt("DRS08"), 45000);
  EXPECT_EQ(drs.getTrimmed("DRS06"), "2024.05.30");

  ASSERT_EQ(logRows(f.tables), 1u);
  XB_ASSERT_OK(f.tables.slevent.goTop());
  EXPECT_EQ(f.tables.slevent.getTrimmed("SLEVENT03"), "DRM");
  EXPECT_EQ(f.tables.slevent.getTrimmed("SLEVENT04"), cp("입력"));
  EXPECT_EQ(f.tables.slevent.getString("SLEVENT05"), key(12));
  EXPECT_EQ(f.tables.slevent.getTrimmed("SLEVENT01"), "2024.06.01");
}

TEST(CustomerSave, TakenOrBlankNumberAsksAndTheAllocatorGivesHighestPlusOne) {
  CardFolder f;
  addCustomer(f.tables.drm, 5, cp("갑"));
  addCustomer(f.tables.drm, 9, cp("을"));
  // An empty or blank number is answered like one already in use, so the caller has a single
  // question to ask.
  for (const char* typed : {"5", "", "   "}) {
    const SaveResult r = saveNewCustomer(f.tables, sampleEntry(typed), {}, false, kNow);
    EXPECT_EQ(r.outcome, SaveOutcome::NumberTaken) << typed;
  }
  EXPECT_EQ(f.tables.drm.recCount(), 2u);
  EXPECT_EQ(logRows(f.tables), 0u);
  // With true the typed 5 is passed over. The highest number on file is 9, so the customer gets
  // 10, and the gap from 6 to 8 is not filled.
  const SaveResult r = saveNewCustomer(f.tables, sampleEntry("5"), {}, true, kNow);
  XB_ASSERT_OK(r.status);
  EXPECT_EQ(r.number, key(10));
  XB_ASSERT_OK(f.tables.drm.goTo(r.recNo));
  EXPECT_EQ(f.tables.drm.getString("SLM05"), key(10));
}

TEST(CustomerSave, NewCustomerKeepsTheBrowseOrder) {
  CardFolder f;
  // The operator is browsing in this order, so whatever order the number check needs, the save has
  // to put this one back.
  f.tables.drm.setOrder("SLM02");
  const SaveResult r = saveNewCustomer(f.tables, sampleEntry("1"), {}, false, kNow);
  XB_ASSERT_OK(r.status);
  EXPECT_EQ(f.tables.drm.orderName(), "SLM02");
}

// Keeps customer 3 together with the snapshot a card would hold of it. The row is read while the
// table still stands on it, and the trips in shownStats are set by hand to the 2 stored by
// addStats. If the two disagreed, an unchanged count would look like an edit.
struct ChangeFolder : CardFolder {
  uint32_t recNo = 0;
  CustomerEntry shown;
  CustomerStats shownStats;
  ChangeFolder() {
    addCustomer(tables.drm, 3, cp("김철수"), "010-1234-5678");
    recNo = tables.drm.recNo();
    addStats(tables.drs, 3, 2);
    shown = readCustomer(tables.drm);
    shownStats.trips = 2;
  }
  // Another PC counts a trip on the statistics row meanwhile.
  void otherPcCountsATrip() {
    xb::Table other;
    XB_ASSERT_OK(other.open(dir.path() / "DRS.DBF"));
    ASSERT_NE(SeekRecNo(other, "SLM05", key(3), true), 0u);
    XB_ASSERT_OK(other.lock());
    // The count is read again under the lock, so it goes from 2 to 3 on the current value, and it
    // is committed before the lock is released.
    XB_ASSERT_OK(other.setInt("DRS07", other.getInt("DRS07") + 1));
    XB_ASSERT_OK(other.commit());
    XB_ASSERT_OK(other.unlock());
  }
  int64_t trips() {
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_NE(SeekRecNo(tables.drs, "SLM05", key(3), true), 0u);
    return tables.drs.getInt("DRS07");
  }
};

TEST(CustomerSave, ChangeKeepsACountAnotherPcMadeMeanwhile) {
  ChangeFolder f;
  f.otherPcCountsATrip();
  CustomerEntry edited = f.shown;
  edited.name = cp("김영수");
  // The same statistics go in as shown and as edited, so the operator changed no count: 2 shown, 2
  // edited and 3 on file leaves 3.
  const SaveResult r =
      saveChangedCustomer(f.tables, f.recNo, f.shown, f.shownStats, edited, f.shownStats, kNow);
  XB_ASSERT_OK(r.status);
  EXPECT_EQ(f.trips(), 3);
  EXPECT_EQ(f.tables.drs.getTrimmed("SLM01"), cp("김영수"));
  XB_ASSERT_OK(f.tables.drm.goTo(f.recNo));
  EXPECT_EQ(f.tables.drm.getTrimmed("SLM01"), cp("김영수"));
  EXPECT_EQ(f.tables.drm.getTrimmed("CID12"), "01012345678");
  EXPECT_EQ(logRows(f.tables), 1u);
}

TEST(CustomerSave, ChangeWritesACountTheOperatorChanged) {
  ChangeFolder f;
  f.otherPcCountsATrip();
  CustomerStats edited = f.shownStats;
  // The edited value wins outright: 2 was shown, 3 is on file and 10 typed, and the row gets 10,
  // not 11 as it would if the difference were added.
  edited.trips = 10;
  XB_ASSERT_OK(
      saveChangedCustomer(f.tables, f.recNo, f.shown, f.shownStats, f.shown, edited, kNow).status);
  EXPECT_EQ(f.trips(), 10);
}

TEST(CustomerSave, ChangeOfACardDeletedOrRenumberedMeanwhileWritesNothing) {
  for (bool renumber : {false, true}) {
    ChangeFolder f;
    {
      xb::Table other;
      XB_ASSERT_OK(other.open(f.dir.path() / "DRM.DBF"));
      XB_ASSERT_OK(other.goTo(f.recNo));
      XB_ASSERT_OK(other.lock());
      // In both cases the record number can still be reached, so it does not prove that the
      // customer is the same. The save has to notice the deletion mark or the changed key.
      XB_ASSERT_OK(renumber ? other.setString("SLM05", key(4)) : other.deleteRecord());
      XB_ASSERT_OK(other.commit());
      XB_ASSERT_OK(other.unlock());
    }
    CustomerEntry edited = f.shown;
    edited.name = cp("새이름");
    const SaveResult r =
        saveChangedCustomer(f.tables, f.recNo, f.shown, f.shownStats, edited, f.shownStats, kNow);
    EXPECT_EQ(r.outcome, SaveOutcome::Failed);
    EXPECT_EQ(r.status.code(), xb::StatusCode::NotFound);
    XB_ASSERT_OK(f.tables.drm.goTo(f.recNo));
    EXPECT_EQ(f.tables.drm.getTrimmed("SLM01"), cp("김철수"));
    EXPECT_EQ(logRows(f.tables), 0u);
    EXPECT_EQ(f.trips(), 2);
  }
}

TEST(CustomerSave, ACountTooWideForItsFieldIsRefusedBeforeAnyWrite) {
  ChangeFolder f;
  CustomerStats edited = f.shownStats;
  edited.trips = 100000;  // DRS07 holds five places
  const SaveResult r =
      saveChangedCustomer(f.tables, f.recNo, f.shown, f.shownStats, f.shown, edited, kNow);
  EXPECT_EQ(r.outcome, SaveOutcome::Failed);
  EXPECT_TRUE(r.status.message().contains(QStringLiteral("DRS07")));
  EXPECT_TRUE(r.status.message().contains(QStringLiteral("거래횟수")));
  EXPECT_EQ(logRows(f.tables), 0u);
  EXPECT_EQ(f.trips(), 2);
  // Number 8 is free, so only the width of the count can refuse this save. The one DRM row left is
  // the customer of the fixture.
  const SaveResult n = saveNewCustomer(f.tables, sampleEntry("8"), edited, false, kNow);
  EXPECT_EQ(n.outcome, SaveOutcome::Failed);
  EXPECT_EQ(f.tables.drm.recCount(), 1u);
}

TEST(CustomerSave, ChangeCreatesAMissingStatisticsRow) {
  CardFolder f;
  addCustomer(f.tables.drm, 6, cp("박"));
  const uint32_t recNo = f.tables.drm.recNo();
  const CustomerEntry shown = readCustomer(f.tables.drm);
  CustomerStats edited;
  edited.points = 50;
  // Without a DRS row there is nothing to show, so the shown statistics are the defaults. The
  // edited points then have to create the row, with the name taken from the entry.
  XB_ASSERT_OK(saveChangedCustomer(f.tables, recNo, shown, {}, shown, edited, kNow).status);
  ASSERT_NE(SeekRecNo(f.tables.drs, "SLM05", key(6), true), 0u);
  EXPECT_EQ(f.tables.drs.getInt("DRS03"), 50);
  EXPECT_EQ(f.tables.drs.getTrimmed("SLM01"), cp("박"));
}

TEST(CustomerSave, ABlankNumberedRowIsChangedWithoutStatisticsOrLog) {
  CardFolder f;
  // SLM05 stays blank, so there is no number to tie a statistics row or a log line to. The change
  // has to find its row by record number.
  addRow(f.tables.drm, {{"SLM01", cp("번호없음")}});
  const uint32_t recNo = f.tables.drm.recNo();
  const CustomerEntry shown = readCustomer(f.tables.drm);
  CustomerEntry edited = shown;
  edited.name = cp("고침");
  XB_ASSERT_OK(saveChangedCustomer(f.tables, recNo, shown, {}, edited, {}, kNow).status);
  XB_ASSERT_OK(f.tables.drm.goTo(recNo));
  EXPECT_EQ(f.tables.drm.getTrimmed("SLM01"), cp("고침"));
  EXPECT_EQ(f.tables.drs.recCount(), 0u);
  EXPECT_EQ(logRows(f.tables), 0u);
}

}  // namespace
