// Saving new and changed receptions: fields, numbers, points, routes,
// counters, and what a stale panel may not overwrite.
#include <filesystem>

#include "ReceptionFixture.h"
#include "data/tables/AttendanceTables.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/MonthPosting.h"
#include "dispatch/reception/ReceptionSave.h"
#include "platform/table/RowEdit.h"

// Saves receptions through saveNewReception and saveChangedReception and reads the results back
// from the tables. A save gets the entry as typed and a panel holding what was known when it was
// opened; a change also gets the identity of the loaded row. Comparing these with the tables at
// save time keeps a stale panel from undoing other work. SetUp reads the day's counters before any
// save, and the tests then follow them as waiting, driving and cancelled.
class ReceptionSaveTest : public ReceptionFixture {
 protected:
  void SetUp() override {
    ReceptionFixture::SetUp();
    DayCounts c;
    XB_ASSERT_OK(readDayCounters(t.drl, t.drd, t.drh, kDate, &c));
  }
  // Returns the number the save gave, which can differ from the one in the entry. It checks with
  // the non-fatal form, since a fatal gtest assertion can only stand in a function returning void.
  std::string saveNew(const ReceptionSettings& s, const ReceptionEntry& e,
                      const ReceptionPanel& p = {}) {
    std::string number;
    XB_EXPECT_OK(saveNewReception(t, s, kDate, e, p, &number));
    return number;
  }
  // Without automatic driving a new row gets no driver and counts as waiting.
  ReceptionSettings plain() {
    ReceptionSettings s;
    s.autoDrive = false;
    return s;
  }
  // Takes the row's identity as it stands now. A test of a stale panel has to call this before it
  // alters the row.
  LoadedReception loaded(uint32_t recNo) {
    return {recNo, drd(recNo, "DRD04"), drd(recNo, "DRD30")};
  }
  uint32_t drcRows() { return t.drc.recCount(); }
};

TEST_F(ReceptionSaveTest, SettingsDecideTheNewRowsFieldsAndItsCount) {
  struct Case {
    const char* what;
    bool autoDrive;
    bool op;
    bool notice;
    const char* reservation;
    const char* driver;
    const char* noticeTime;
    const char* operatorName;
    // Running totals over the cases, not the effect of one, so the order of the cases matters.
    std::array<int64_t, 3> counts;
  };
  const Case cases[] = {
      {"drives at once", true, true, false, "  :  ", "자동운행", "", "접수자", {0, 1, 0}},
      {"waits, notice", false, false, true, "14:30", "", "14:00", "", {1, 1, 0}},
      {"no reservation, no notice", false, true, true, "  :  ", "", "", "접수자", {2, 1, 0}}};
  uint32_t rec = 0;
  for (const Case& c : cases) {
    ReceptionSettings s;
    s.autoDrive = c.autoDrive;
    s.operatorName = c.op ? cp("접수자") : "";
    s.notice = c.notice;
    ReceptionEntry e = entry();
    e.reservationTime = c.reservation;
    e.points = 5;
    // The panel's points equal the entry's, so the save records 5 on the row without moving the
    // customer's balance.
    ReceptionPanel p{customerNo(), "0212345678", 5, false};
    saveNew(s, e, p);
    ++rec;
    EXPECT_EQ(drd(rec, "DRD10"), cp(c.driver)) << c.what;
    EXPECT_EQ(drd(rec, "DRD09"), c.noticeTime) << c.what;
    EXPECT_EQ(drd(rec, "DRD33"), cp(c.operatorName)) << c.what;
    EXPECT_EQ(counters(), c.counts) << c.what;
    EXPECT_EQ(drd(rec, "DRD04"), kDate);
    EXPECT_EQ(drd(rec, "DRD01"), customerNo());
    EXPECT_EQ(drd(rec, "DRD02"), cp("김철수"));  // left-trimmed
    EXPECT_EQ(drd(rec, "DRD06"), cp("역전"));
    EXPECT_EQ(drd(rec, "DRD05"), "09:15");
    EXPECT_EQ(drd(rec, "DRD15"), "09:15");
    EXPECT_EQ(drd(rec, "DRD31"), "0212345678");
    EXPECT_EQ(drd(rec, "CID12"), "01012345678");
    EXPECT_EQ(drdInt(rec, "DRD11"), 15000);
    EXPECT_EQ(drdInt(rec, "DRD43"), 5);
  }
}

TEST_F(ReceptionSaveTest, NumbersAreTheNextFreeOfTheDay) {
  ReceptionEntry e = entry();
  EXPECT_EQ(saveNew(plain(), e), "2612100001");
  e.number = "2612100001";  // proposed before the first was saved
  EXPECT_EQ(saveNew(plain(), e), "2612100002");
  e.number = "2612100009";  // typed by hand
  EXPECT_EQ(saveNew(plain(), e), "2612100009");
  // An empty number follows the highest of the day, so it gives 10 and does not fill the gap after
  // 2.
  e.number = "";
  EXPECT_EQ(saveNew(plain(), e), "2612100010");
}

TEST_F(ReceptionSaveTest, PointsMoveOnlyByWhatTheOperatorChanged) {
  // The 300 is the balance the panel loaded. A save adds the entry's points less this figure to
  // whatever the table holds by then.
  ReceptionPanel p{customerNo(), "", 300, false};
  ReceptionEntry e = entry();
  e.points = 300;
  // Another PC's closing added 100 points while the panel was open.
  t.drs.setOrder("SLM05");
  ASSERT_TRUE(t.drs.seek(customerNo(), false).isOk());
  {
    xb::RowEdit row(t.drs);
    XB_ASSERT_OK(t.drs.setInt("DRS03", 400));
    XB_ASSERT_OK(row.commit());
  }
  // 300 less 300 moves nothing, so the 400 stands. Writing the entry's 300 would lose the other
  // PC's points.
  saveNew(plain(), e, p);
  EXPECT_EQ(points(), 400);
  // 250 less 300 is -50, and 400 becomes 350.
  e.points = 250;  // the operator took 50 off
  saveNew(plain(), e, p);
  EXPECT_EQ(points(), 350);
}

TEST_F(ReceptionSaveTest, RoutesAreLookedUpAgainAtSaveBothWays) {
  // The last field says that the route was looked up, which makes the save store or update it.
  ReceptionPanel looked{"", "", 0, true};
  ReceptionSettings s = plain();
  ReceptionEntry e = entry();
  saveNew(s, e, looked);
  ASSERT_EQ(drcRows(), 1u);
  ASSERT_TRUE(t.drc.goTo(1).isOk());
  EXPECT_EQ(t.drc.getTrimmed("DRC12"), cp("역전"));
  EXPECT_EQ(t.drc.getInt("DRC05"), 15000);

  std::swap(e.departure, e.destination);  // the way back finds the same row
  // A known route keeps its fare of 15000 unless overwriteRouteFare is on, even though the
  // reception itself is saved with 17000.
  e.fare = 17000;
  saveNew(s, e, looked);
  EXPECT_EQ(drcRows(), 1u);
  EXPECT_EQ(t.drc.getInt("DRC05"), 15000);
  s.overwriteRouteFare = true;
  saveNew(s, e, looked);
  ASSERT_TRUE(t.drc.goTo(1).isOk());
  EXPECT_EQ(t.drc.getInt("DRC05"), 17000);

  e.destination = cp("공항");
  e.fare = 1500000;  // too wide for the route table: the reception is kept
  // The route step fails on its own: the fourth reception still gets its number, and no second
  // route row appears.
  EXPECT_EQ(saveNew(s, e, looked), "2612100004");
  EXPECT_EQ(drcRows(), 1u);
  e.fare = 0;
  saveNew(s, e, ReceptionPanel{});  // no look-up, no route step
  EXPECT_EQ(drcRows(), 1u);
}

TEST_F(ReceptionSaveTest, ABadReservationTimeWritesNothing) {
  // Checked whether or not the reservation notice is on.
  const struct {
    bool notice;
    const char* time;
  } cases[] = {{true, "25:70"}, {false, "25:99"}, {false, "12:60"}, {false, "1a:00"}};
  // An hour of 25, minutes of 99 or 60 and a letter are each refused before anything is stored, so
  // neither a row nor a count is left behind.
  for (const auto& c : cases) {
    ReceptionSettings s = plain();
    s.notice = c.notice;
    ReceptionEntry e = entry();
    e.reservationTime = c.time;
    std::string number;
    const xb::Status st = saveNewReception(t, s, kDate, e, {}, &number);
    EXPECT_FALSE(st.isOk()) << c.time << " notice " << c.notice;
    EXPECT_EQ(st.message(), QString::fromUtf8(kBadReservationMessage)) << c.time;
    EXPECT_EQ(t.drd.recCount(), 0u) << c.time;
    EXPECT_EQ(counters(), (std::array<int64_t, 3>{0, 0, 0})) << c.time;
  }
}

TEST_F(ReceptionSaveTest, AChangeGoesToTheLoadedRowAndKeepsAnAssignedDriver) {
  saveNew(plain(), entry());
  saveNew(plain(), entry());
  ASSERT_TRUE(t.drd.goTo(2).isOk());
  {
    xb::RowEdit row(t.drd);
    XB_ASSERT_OK(t.drd.setString("DRD10", cp("박기사")));
    XB_ASSERT_OK(row.commit());
  }
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "MONTH" / "DRMON.DBF"));
  xb::Table month;
  XB_ASSERT_OK(DRMONTableOpen(month, "202612", dir.path()));
  addRow(month, {{"DRMON02", cp("박기사")}});
  // A second driver whose name is the beginning of the first one's. The day's text must go to the
  // whole name only, so this row has to stay blank.
  addRow(month, {{"DRMON02", cp("박")}});
  // Closed before the save and opened again afterwards, so the checks read what the save left in
  // the table.
  month.close();

  ReceptionSettings s;  // drives at once
  ReceptionEntry e = entry();
  e.destination = cp("공항");
  e.number = drd(2, "DRD30");
  ASSERT_TRUE(t.drd.goTo(1).isOk());  // the list moved on meanwhile
  // The loaded identity, not the list's current row, picks the target. Automatic driving is on
  // here, but it only fills an empty driver.
  XB_ASSERT_OK(saveChangedReception(t, s, loaded(2), e, {}));
  EXPECT_EQ(drd(2, "DRD08"), cp("공항"));
  EXPECT_EQ(drd(2, "DRD10"), cp("박기사"));  // never replaced by 자동운행
  EXPECT_EQ(drd(1, "DRD08"), cp("시청"));

  XB_ASSERT_OK(DRMONTableOpen(month, "202612", dir.path()));
  ASSERT_TRUE(month.goTo(1).isOk());
  // The column is that of day 10; the save puts the time and the route into it.
  EXPECT_EQ(month.getTrimmed("D10A"), cp("09:15 역전 -> 공항"));
  ASSERT_TRUE(month.goTo(2).isOk());
  EXPECT_EQ(month.getTrimmed("D10A"), "");

  // A waiting reception changed with the setting on starts driving.
  e.number = drd(1, "DRD30");
  XB_ASSERT_OK(saveChangedReception(t, s, loaded(1), e, {}));
  EXPECT_EQ(drd(1, "DRD10"), cp("자동운행"));
  // Row 1 moved from waiting to driving. Row 2 still counts as waiting, because its driver was
  // written straight into the row without touching the counters.
  EXPECT_EQ(counters(), (std::array<int64_t, 3>{1, 1, 0}));
}

// A changed fare or extra fare of a trip already in its driver's day moves
// that day's amount by the difference, so a later cancel or re-assignment
// takes back what the day holds; a cancelled trip is no longer in the day.
TEST_F(ReceptionSaveTest, AChangedFareMovesTheDriversDayAmount) {
  saveNew(plain(), entry());
  saveNew(plain(), entry());
  xb::Table month;
  XB_ASSERT_OK(DRMONTableOpen(month, "202612", dir.path()));
  // Two trips of 15000 with an extra fare of 1000 each make the 32000.
  addRow(month, {{"DRMON02", cp("박기사")}, {"D10C", "2"}, {"D10D", "32000"}});
  month.close();
  for (uint32_t recNo : {1u, 2u}) {
    ASSERT_TRUE(t.drd.goTo(recNo).isOk());
    xb::RowEdit row(t.drd);
    XB_ASSERT_OK(t.drd.setString("DRD10", cp("박기사")));
    XB_ASSERT_OK(t.drd.setInt("DRD24", 1000));
    // The stamp marks the trip as already posted to that day; both rows carry it, so the cancel
    // mark on row 2 is what tells them apart.
    XB_ASSERT_OK(t.drd.setInt("DRD45", postedStamp(kDate)));
    if (recNo == 2) {
      XB_ASSERT_OK(t.drd.setString("DRD20", "Y"));
    }
    XB_ASSERT_OK(row.commit());
  }

  ReceptionEntry e = entry();
  e.fare = 20000;
  e.extraFare = 3000;
  e.number = drd(1, "DRD30");
  XB_ASSERT_OK(saveChangedReception(t, plain(), loaded(1), e, {}));
  e.number = drd(2, "DRD30");
  XB_ASSERT_OK(saveChangedReception(t, plain(), loaded(2), e, {}));

  XB_ASSERT_OK(DRMONTableOpen(month, "202612", dir.path()));
  ASSERT_TRUE(month.goTo(1).isOk());
  // Row 1 goes from 16000 to 23000 and adds 7000, which gives 39000. The cancelled row 2 got the
  // same new fares but adds nothing, and the number of trips stays at two.
  EXPECT_EQ(month.getInt("D10D"), 32000 + (23000 - 16000));
  EXPECT_EQ(month.getInt("D10C"), 2);
}

TEST_F(ReceptionSaveTest, AChangeOfARowClosedOrRenumberedElsewhereIsRefused) {
  saveNew(plain(), entry());
  saveNew(plain(), entry());
  // Both identities are taken before the rows are altered, as two panels opened earlier would hold
  // them.
  const LoadedReception first = loaded(1), second = loaded(2);
  ASSERT_TRUE(t.drd.goTo(1).isOk());
  {
    xb::RowEdit row(t.drd);
    XB_ASSERT_OK(row.remove());  // closed on another PC
  }
  ASSERT_TRUE(t.drd.goTo(2).isOk());
  {
    xb::RowEdit row(t.drd);
    // The record is still there and not deleted; only the reception number tells that it is no
    // longer the one loaded.
    XB_ASSERT_OK(t.drd.setString("DRD30", "12-A100001"));  // cancelled and restored
    XB_ASSERT_OK(row.commit());
  }
  ReceptionEntry e = entry();
  e.destination = cp("공항");
  for (const LoadedReception& l : {first, second}) {
    const xb::Status st = saveChangedReception(t, plain(), l, e, {});
    EXPECT_EQ(st.message(), QString::fromUtf8(kReceptionGoneMessage));
  }
  // The refused change must not have reached the renumbered row.
  EXPECT_EQ(drd(2, "DRD08"), cp("시청"));
}

TEST_F(ReceptionSaveTest, TheShopCheckComparesOnTheStoredWidth) {
  std::string no;
  // A blank shop name passes and clears the number. The assignment inside the argument sets no and
  // hands over its address in one step.
  XB_EXPECT_OK(checkShopConfirmed(t.slc, false, "  ", &(no = shopNo())));
  EXPECT_EQ(no, "");
  EXPECT_FALSE(checkShopConfirmed(t.slc, false, cp("한빛호텔"), &(no = "")).isOk());
  XB_EXPECT_OK(checkShopConfirmed(t.slc, true, cp("한빛호텔"), &(no = shopNo())));
  // A valid number is not enough: the name has to be that shop's.
  EXPECT_FALSE(checkShopConfirmed(t.slc, true, cp("별빛주점"), &(no = shopNo())).isOk());

  // A shop name longer than the reception's field still matches its cut.
  const std::string longName = cp("가나다라마바사아자차카타파하");  // 28 bytes
  addRow(t.slc, {{"SLM05", std::string("         4")}, {"SLM01", longName}});
  // Two bytes a syllable, so the cut at 24 keeps twelve whole ones. The shop's name has to be cut
  // to the same width before comparing, or a long name could never be confirmed.
  XB_EXPECT_OK(checkShopConfirmed(t.slc, true, longName.substr(0, 24), &(no = "4")));
}
