// Un-closing, deleting and erasing closed trips: un-close takes back
// exactly what closing posted.
#include "ClosingFixture.h"
#include "common/xModuleText.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerDelete.h"
#include "data/maintenance/NormalCheck.h"
#include "data/maintenance/RunProgress.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DriverTables.h"
#include "dispatch/closing/TripArchive.h"
#include "dispatch/reception/DriverAssignment.h"
#include "dispatch/reception/MonthPosting.h"
#include "dispatch/reception/ReceptionCancel.h"

namespace {

// Every reception field closing carries and un-closing brings back.
const std::vector<std::string> kCarried = {
    "DRD02", "DRD03", "DRD04", "DRD05",  "DRD06", "DRM01", "DRD07", "DRD08", "DRD09",
    "DRD10", "DRD12", "DRD13", "DRD13C", "DRD14", "DRD15", "DRD16", "DRD20", "DRD21",
    "DRD22", "DRD23", "DRD24", "DRD25",  "DRD30", "DRD40", "DRD41", "CID12"};

}  // namespace

// The tests here close receptions through the fixture and then work on the rows this leaves in
// t.drh. The helpers set up a closed trip, a packed statistics table or a deleted referrer; the
// tests compare statistics, ledgers and receptions with values read beforehand.
class TripArchiveTest : public ClosingFixture {
 protected:
  // Closes a new reception and returns the record number of its trip. The fields must describe a
  // reception that really becomes a trip: after a cancelled one the bottom row would be some other
  // trip. As it returns a value it checks with EXPECT, so a failed close does not stop the calling
  // test.
  uint32_t closeOne(const FieldValues& fields, CloseOutcome* out) {
    const uint32_t rec = addReception(fields);
    EXPECT_TRUE(closing->closeReception(rec, out).isOk());
    // Order 0 is the physical order, in which the row appended last stands at the bottom. Under an
    // index the bottom row would be the one with the highest key.
    t.drh.setOrder(0);
    EXPECT_TRUE(t.drh.goBottom().isOk());
    return t.drh.recNo();
  }
  // The system check's normal check over DRS, as the office runs it: the
  // table packed with every other cursor on it closed.
  void packStatistics() {
    // Closing loses the cursor's position and order, so callers seek or set the order again
    // afterwards. If the check fails, ASSERT_TRUE returns before the reopening and t.drs stays
    // closed.
    t.drs.close();
    std::vector<data::TableEntry> statistics;
    // The check is handed just the DRS.DBF entries, so the other tables of t can stay open while
    // it runs.
    for (const data::TableEntry& e : data::systemCheckTables())
      if (e.fileText == "DRS.DBF") statistics.push_back(e);
    data::SilentProgress quiet;
    data::NormalCheck check(dir.path(), statistics, false, quiet);
    ASSERT_TRUE(check.run()) << check.failure().toStdString();
    XB_ASSERT_OK(DRSTableOpen(t.drs, dir.path()));
  }
  // The referrer deleted on his card, as the operator does it.
  void deleteReferrerOnTheCard() {
    // The deletion goes through its own CardTables, so t meets it as a change made by somebody
    // else. The ASSERTs leave this helper alone, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    CardTables cards;
    XB_ASSERT_OK(cards.open(dir.path()));
    ASSERT_TRUE(seekNumberRow(cards.drm, referrerNo()));
    XB_ASSERT_OK(deleteCustomer(cards, cards.drm.recNo(), referrerNo(), TripHandling::Unlink,
                                now()));
  }
  // Receives what uncloseTrip has to tell the operator. It stays empty when everything was taken
  // back, and holds one entry when referral points had to be left where they are.
  std::vector<QString> notices;
};

// One kind of caller: phone goes into DRD12 and givenNo into DRD01, which together decide whether
// the close finds a customer or makes one. The flags add a shop, a referrer and fare rounding.
struct RoundTripCase {
  const char* label;
  const char* phone;
  const char* givenNo;
  bool shop, referred, roundFare;
};

class UncloseRoundTrip : public TripArchiveTest,
                         public ::testing::WithParamInterface<RoundTripCase> {};

// Reads the reception and both customers' statistics, closes, un-closes with the same settings and
// expects the values read before. Closing by itself is covered elsewhere; here it matters that
// each posting has its exact counterpart.
TEST_P(UncloseRoundTrip, CloseThenUncloseRestoresStatisticsLedgersAndTheReception) {
  const RoundTripCase& c = GetParam();
  ReceptionSettings s = pointSettings();
  s.roundFare = c.roundFare;
  closing->setSettings(s);
  // The carried fields get recognisable values, because a field left blank would compare equal
  // even if un-closing dropped it.
  FieldValues fields = {{"DRD12", std::string(c.phone)},
                        {"DRD01", std::string(c.givenNo)},
                        {"DRD03", cp("서울12가3456")},
                        {"DRD05", std::string("09:20")},
                        {"DRM01", cp("정문 앞")},
                        {"DRD07", std::string("10:00")},
                        {"DRD09", std::string("09:30")},
                        {"DRD14", int64_t(3000)},
                        {"DRD16", std::string("2026.12.10")},
                        {"DRD21", cp("비고 메모")},
                        {"DRD22", std::string("M-5")},
                        {"DRD23", int64_t(2000)},
                        {"DRD24", int64_t(5000)},
                        {"DRD25", cp("경유지")},
                        {"DRD31", std::string("010-1234-5678")},
                        {"DRD41", std::string("Y")},
                        {"CID12", std::string("01012345678")}};
  if (c.shop) {
    fields.push_back({"DRD13C", std::string(shopNo())});
    fields.push_back({"DRD13", cp("한빛호텔")});
  }
  if (c.referred) fields.push_back({"DRD40", std::string(referrerNo())});
  addReception(fields);
  // These must be read before the close, which removes the reception and changes the statistics.
  const std::vector<std::string> before = rows(t.drd, kCarried);
  const Stats customerBefore = stats(customerNo()), referrerBefore = stats(referrerNo());

  XB_ASSERT_OK(t.drd.goTop());
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(t.drd.recNo(), &out));
  ASSERT_EQ(out.result, CloseResult::Closed);
  // Shows that the close did post to the ledgers; without this, the empty ledgers expected at the
  // end would prove nothing for the shop cases.
  if (c.shop) {
    ASSERT_FALSE(ledger(closing->ledgers().plmm).empty());
  }
  XB_ASSERT_OK(t.drh.goTop());
  XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), s, t.drh.recNo(), &notices));

  EXPECT_EQ(rows(t.drd, kCarried), before);
  XB_ASSERT_OK(t.drd.goTop());
  // DRD01 is checked apart from kCarried because it may differ from what was entered: a new
  // caller's reception starts with it empty and comes back with the number the close gave him.
  EXPECT_EQ(t.drd.getString("DRD01"), out.customerNo);
  EXPECT_EQ(t.drd.getInt("DRD11"), 25000);  // the fare before rounding
  EXPECT_EQ(liveCount(t.drh), 0);
  EXPECT_EQ(stats(customerNo()), customerBefore);
  EXPECT_EQ(stats(referrerNo()), referrerBefore);
  // Un-closing does not remove the customer the close made. His statistics row stays with zeros; a
  // row that is gone would read as -1 trips.
  if (out.newCustomer) {
    EXPECT_EQ(stats(out.customerNo), (Stats{0, 0, 0, 0, 0}));
  }
  for (xb::Table* book :
       {&closing->ledgers().plmm, &closing->ledgers().plyq, &closing->ledgers().plyh}) {
    EXPECT_TRUE(ledger(*book).empty());  // the rows the close made are gone again
  }
  EXPECT_TRUE(notices.empty());
}

// "12" has too few digits to find anybody, so with no given number it makes a new customer. The
// "byNumber" case has no telephone at all and is found by customer number 7.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UncloseRoundTrip,
    ::testing::Values(RoundTripCase{"new", "031-777-1111", "", false, false, false},
                      RoundTripCase{"newShop", "12", "", true, false, true},
                      RoundTripCase{"byCid12", "010-1234-5678", "", true, false, false},
                      RoundTripCase{"byCid27", "02-555-0007", "", false, true, true},
                      RoundTripCase{"byNumber", "", "         7", true, true, false},
                      RoundTripCase{"referredNew", "031-777-2222", "", true, true, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The fare is stored unrounded at the close and rounding is switched on before un-closing. If the
// take-back applied the current setting to the fare, it would subtract another amount than was
// posted, and the customer would not return to his 300 points and zero sums.
TEST_F(TripArchiveTest, UncloseTakesBackTheStoredFareNotARoundedOne) {
  CloseOutcome out;
  const uint32_t rec = closeOne({{"DRD12", std::string("010-1234-5678")}}, &out);
  ReceptionSettings s = pointSettings();
  s.roundFare = true;  // switched on since the close
  XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), s, rec, &notices));
  EXPECT_EQ(stats(customerNo()), (Stats{300, 0, 0, 0, 0}));
}

TEST_F(TripArchiveTest, UncloseTakesReferralPointsFromTheReferrerOfTheClose) {
  CloseOutcome out;
  const uint32_t rec = closeOne(
      {{"DRD12", std::string("010-1234-5678")}, {"DRD40", std::string(referrerNo())}}, &out);
  // The referrer starts with 50 referral points and this trip earns him 25.
  EXPECT_EQ(stats(referrerNo()).referral, 75);
  ASSERT_TRUE(seekNumberRow(t.drs, customerNo()));
  XB_ASSERT_OK(t.drs.lock());
  // DRS01 is the customer's current referrer. With it emptied, the points can come back only if
  // un-closing uses the referrer recorded at the close: 75 - 25 gives the 50 he started with.
  XB_ASSERT_OK(t.drs.setString("DRS01", ""));  // the referrer changed since
  XB_ASSERT_OK(t.drs.commit());
  XB_ASSERT_OK(t.drs.unlock());
  XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), pointSettings(), rec, &notices));
  EXPECT_EQ(stats(referrerNo()), (Stats{0, 50, 50, 0, 0}));
}

// After the first un-close rec still names a record, but one already deleted. Both operations must
// notice this before they post: a second take-back would push the statistics below their starting
// values, and a second un-close would add another reception.
TEST_F(TripArchiveTest, ATripUnclosedOrDeletedElsewhereIsRefused) {
  CloseOutcome out;
  const uint32_t rec = closeOne({{"DRD12", std::string("010-1234-5678")}}, &out);
  XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), pointSettings(), rec, &notices));
  const Stats after = stats(customerNo());
  for (bool unclose : {true, false}) {
    xb::Status s = unclose ? uncloseTrip(t, closing->ledgers(), pointSettings(), rec, &notices)
                           : deleteClosedTrip(t, closing->ledgers(), rec);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.message(), QString::fromUtf8(kTripGoneMessage));
  }
  EXPECT_EQ(stats(customerNo()), after);
  // The one reception is the one the first, successful un-close brought back.
  EXPECT_EQ(liveCount(t.drd), 1);
}

// The first trip counts 25000 fare plus 5000 from DRD24, the second 25000, so the shop's month
// stands at 55000. Deleting the cancelled trip leaves that figure; deleting the other takes off
// its 30000 and leaves 25000.
TEST_F(TripArchiveTest, DeleteTakesTheShopSalesBackButLeavesTheStatistics) {
  CloseOutcome out;
  const uint32_t rec = closeOne({{"DRD12", std::string("010-1234-5678")},
                                 {"DRD13C", std::string(shopNo())},
                                 {"DRD24", int64_t(5000)}},
                                &out);
  // The second trip needs its own DRD30, since a reception with the customer, date, number and
  // fare of an archived trip is taken as already closed.
  const uint32_t cancelled = closeOne({{"DRD30", std::string("2612100002")},
                                       {"DRD12", std::string("010-1234-5678")},
                                       {"DRD13C", std::string(shopNo())}},
                                      &out);
  ASSERT_TRUE(t.drh.goTo(cancelled).isOk());
  XB_ASSERT_OK(t.drh.lock());
  XB_ASSERT_OK(t.drh.setString("DRH20", "Y"));  // marked cancelled afterwards
  XB_ASSERT_OK(t.drh.commit());
  XB_ASSERT_OK(t.drh.unlock());
  // Read after both closes, because deleting, unlike un-closing, leaves points, trips and amounts
  // as they are.
  const Stats closed = stats(customerNo());
  const std::string key = std::string(shopNo()) + "202612";
  EXPECT_EQ(ledger(closing->ledgers().plmm)[key][1], 55000);
  XB_ASSERT_OK(deleteClosedTrip(t, closing->ledgers(), cancelled));
  EXPECT_EQ(ledger(closing->ledgers().plmm)[key][1], 55000);  // a cancelled trip takes nothing
  XB_ASSERT_OK(deleteClosedTrip(t, closing->ledgers(), rec));
  EXPECT_EQ(ledger(closing->ledgers().plmm)[key][1], 25000);
  EXPECT_EQ(stats(customerNo()), closed);
  EXPECT_EQ(liveCount(t.drh), 0);
}

// The driver's day the reception's trip was posted to, and its fare before
// rounding, come back with the reception: a cancel afterwards takes the
// trip off that day with that fare, and a trip never posted off no day.
struct PostedDayCase {
  // The reception carries receptionDate in DRD04, while the driver is assigned on operatingDate.
  // When the two differ, the day that was posted cannot be told from DRD04.
  const char* label;
  const char* receptionDate;
  const char* operatingDate;
  bool roundFare;
};

class UnclosePostedDay : public TripArchiveTest,
                         public ::testing::WithParamInterface<PostedDayCase> {
 protected:
  // Trips and amount of 박기사's day `date`.
  std::pair<int64_t, int64_t> driverDay(const char* date) {
    xb::Table month;
    EXPECT_TRUE(DRMONTableOpen(month, monthPeriod(date), dir.path()).isOk());
    EXPECT_TRUE(month.goTop().isOk());
    return {month.getInt(dayField(date, 'C')), month.getInt(dayField(date, 'D'))};
  }
};

// Follows one trip through assignment, close, un-close and cancel. The reception starts without a
// driver and marked as not posted, so what the driver's day shows comes from the assignment.
TEST_P(UnclosePostedDay, ACancelAfterUnclosingTakesTheTripOffTheDayItWasPostedTo) {
  const PostedDayCase& c = GetParam();
  xb::Table drn;
  XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
  addRow(drn, {{"DRN01", std::string("         1")}, {"DRN03", cp("박기사")}});
  // Both months get a row for the driver: the "anotherMonth" case is received in November and
  // operated in December, and the last check reads both days.
  for (const char* month : {"202611", "202612"}) {
    xb::Table m;
    XB_ASSERT_OK(DRMONTableOpen(m, month, dir.path()));
    addRow(m, {{"DRMON02", cp("박기사")}});
  }
  const uint32_t rec = addReception({{"DRD04", std::string(c.receptionDate)},
                                     {"DRD10", std::string()},
                                     {"DRD11", int64_t(15000)},
                                     {"DRD12", std::string("010-1234-5678")},
                                     {"DRD45", kNotPosted}});
  XB_ASSERT_OK(t.drd.goTo(rec));
  PickedDriver picked;
  picked.name = cp("박기사");
  picked.number = "         1";
  AssignmentOutcome assigned;
  XB_ASSERT_OK(assignDriver(t, drn, ReceptionSettings(), assignmentStartOf(t.drd), picked,
                            c.operatingDate, "10:30", &assigned));
  // The stamp left by the assignment is kept, to compare with the one un-closing restores.
  const int64_t stamp = drdInt(rec, "DRD45");
  const std::pair<int64_t, int64_t> posted{1, 15000};
  // The amount is checked where the assignment reports a posting. The zero check at the end runs
  // either way and also covers a trip that was posted to no day.
  if (assigned.posted) {
    EXPECT_EQ(driverDay(c.operatingDate), posted);
  }

  ReceptionSettings s = pointSettings();
  s.roundFare = c.roundFare;
  closing->setSettings(s);
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(rec, &out));
  t.drh.setOrder(0);
  XB_ASSERT_OK(t.drh.goBottom());
  // With rounding on, the archive holds 20000 for a fare of 15000, so un-closing cannot simply
  // copy DRH11 back into the reception.
  EXPECT_EQ(t.drh.getInt("DRH11"), c.roundFare ? 20000 : 15000);
  XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), s, t.drh.recNo(), &notices));

  t.drd.setOrder(0);
  XB_ASSERT_OK(t.drd.goBottom());
  EXPECT_EQ(t.drd.getInt("DRD11"), 15000);
  // The days the stamps stand for are compared, not the raw numbers, each read relative to the
  // reception date.
  EXPECT_EQ(postedDay(t.drd.getInt("DRD45"), c.receptionDate), postedDay(stamp, c.receptionDate));
  // The cancel relies on what un-closing restored. A rounded fare of 20000 would leave the day at
  // -5000, and the reception date used in place of the posted day would leave 1 trip and 15000
  // standing on the operating day.
  XB_ASSERT_OK(cancelReception(t, assignmentStartOf(t.drd).loaded, cp("고객취소")));
  for (const char* day : {c.receptionDate, c.operatingDate})
    EXPECT_EQ(driverDay(day), (std::pair<int64_t, int64_t>{0, 0})) << day;
}

INSTANTIATE_TEST_SUITE_P(
    Days, UnclosePostedDay,
    ::testing::Values(PostedDayCase{"anotherDay", "2026.12.09", "2026.12.10", false},
                      PostedDayCase{"rounded", "2026.12.10", "2026.12.10", true},
                      PostedDayCase{"anotherDayRounded", "2026.12.09", "2026.12.10", true},
                      PostedDayCase{"anotherMonth", "2026.11.28", "2026.12.10", false}),
    [](const auto& info) { return std::string(info.param.label); });

// A referrer's number given again to a new caller: un-closing takes the
// referral points from nobody, the newcomer keeps exactly his own.
TEST_F(TripArchiveTest, ReferralPointsAreNeverTakenFromANewHolderOfTheNumber) {
  CloseOutcome out;
  const uint32_t rec = closeOne(
      {{"DRD12", std::string("010-1234-5678")}, {"DRD40", std::string(referrerNo())}}, &out);
  // Makes sure there are 25 points that could wrongly be taken from the next holder of the number.
  ASSERT_EQ(stats(referrerNo()).referral, 75);
  ASSERT_NO_FATAL_FAILURE(deleteReferrerOnTheCard());
  // Two new callers: the second gets the referrer's number again.
  closeOne({{"DRD12", std::string("031-700-1111")}, {"DRD30", std::string("2612100002")}}, &out);
  // With 9 deleted the highest number is 7, so the first caller gets 8 and this one 9, the
  // referrer's old number.
  closeOne({{"DRD12", std::string("031-700-2222")}, {"DRD30", std::string("2612100003")}}, &out);
  ASSERT_EQ(out.customerNo, referrerNo());
  const Stats newcomer = stats(referrerNo());
  EXPECT_EQ(newcomer, (Stats{1250, 0, 1250, 1, 25000}));
  XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), pointSettings(), rec, &notices));
  EXPECT_EQ(stats(referrerNo()), newcomer);
  // The customer of the old trip still gets his own figures back in full; just the referral part
  // is withheld.
  EXPECT_EQ(stats(customerNo()), (Stats{300, 0, 0, 0, 0}));
}

// The referrer, the last statistics row, is deleted on the card and the
// normal check packs DRS; a new caller gets his number on his very row.
// Un-closing the old trip takes nothing from the newcomer and says so.
TEST_F(TripArchiveTest, ReferralPointsAreNeverTakenFromANewcomerOnThePackedReferrersRow) {
  // A card without statistics holds 8, so the newcomer's number is 9.
  addRow(t.drm, {{"SLM05", std::string("         8")}, {"SLM01", cp("카드만")}});
  ASSERT_TRUE(seekNumberRow(t.drs, referrerNo()));
  // The row is remembered so that the test can prove the newcomer really stands on it later.
  const uint32_t referrersRow = t.drs.recNo();
  CloseOutcome out;
  const uint32_t rec = closeOne(
      {{"DRD12", std::string("010-1234-5678")}, {"DRD40", std::string(referrerNo())}}, &out);
  ASSERT_EQ(stats(referrerNo()).referral, 75);
  ASSERT_NO_FATAL_FAILURE(deleteReferrerOnTheCard());
  packStatistics();

  // The highest card is now 8, so this caller becomes 9. The pack removed the last row, so his
  // statistics are appended at the same record number.
  closeOne({{"DRD12", std::string("031-700-2222")}, {"DRD30", std::string("2612100002")}}, &out);
  ASSERT_EQ(out.customerNo, referrerNo());
  ASSERT_TRUE(seekNumberRow(t.drs, referrerNo()));
  // Number and row both agree with the old referrer now. Neither is enough to recognise him, so
  // un-closing must tell the two registrations apart in some other way.
  ASSERT_EQ(t.drs.recNo(), referrersRow);
  const Stats newcomer = stats(referrerNo());
  XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), pointSettings(), rec, &notices));
  EXPECT_EQ(stats(referrerNo()), newcomer);
  EXPECT_EQ(stats(customerNo()), (Stats{300, 0, 0, 0, 0}));
  // The withheld points are reported once, with their amount: the 25 that the old trip had earned.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].contains(QStringLiteral("추천실적 25점"))) << notices[0].toStdString();
}

// A pack that moves the referrer's row does not hide him: his points come
// back from his own row, wherever it stands now.
TEST_F(TripArchiveTest, ReferralPointsComeBackFromTheReferrerAfterAPackMovedHisRow) {
  CloseOutcome out;
  const uint32_t rec = closeOne(
      {{"DRD12", std::string("010-1234-5678")}, {"DRD40", std::string(referrerNo())}}, &out);
  ASSERT_EQ(stats(referrerNo()).referral, 75);
  // A row before his goes: the pack moves him up by one.
  addRow(t.drs, {{"SLM05", std::string(referrerNo())}, {"SLM07", std::string("2026.12.10")}});
  // Physical order is needed so that goTop reaches the first stored row and not the lowest key.
  t.drs.setOrder(0);
  ASSERT_TRUE(t.drs.goTop().isOk());
  XB_ASSERT_OK(t.drs.lock());
  XB_ASSERT_OK(t.drs.deleteRecord());
  XB_ASSERT_OK(t.drs.commit());
  XB_ASSERT_OK(t.drs.unlock());
  packStatistics();
  XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), pointSettings(), rec, &notices));
  // His own row (no registration date) got the points back; the later row
  // holding his number with another registration lost nothing.
  t.drs.setOrder(0);
  // After the pack the referrer's row has moved to the top. The row added above, which has the
  // same number but a registration date, still stands behind him, so a search by number alone
  // could meet either.
  ASSERT_TRUE(t.drs.goTop().isOk());
  EXPECT_EQ(t.drs.getString("SLM05"), referrerNo());
  EXPECT_EQ(t.drs.getInt("DRS04"), 50);
  EXPECT_TRUE(notices.empty());
}

// Un-closed in any order, the trips leave the shop's ledgers as if they had
// never been closed: no period row at 0 stays in the chain.
TEST_F(TripArchiveTest, UnclosingInAnyOrderLeavesNoEmptyPeriodRow) {
  // May and July stay closed throughout, and June is opened and emptied again between them. In a
  // ledger row the first figure is the sales of the period before, the second its own sales and
  // the third the difference.
  CloseOutcome out;
  const auto shopTrip = [&](const char* number, const char* date, int64_t fare) {
    return closeOne({{"DRD30", std::string(number)},
                     {"DRD04", std::string(date)},
                     {"DRD12", std::string("010-1234-5678")},
                     {"DRD13C", std::string(shopNo())},
                     {"DRD11", fare}},
                    &out);
  };
  shopTrip("2405100001", "2024.05.10", 5000);
  shopTrip("2407100001", "2024.07.10", 9000);
  const auto before = ledger(closing->ledgers().plmm);
  // The first un-close leaves June at 20000 or 10000, depending on the order, and the second
  // brings it to 0. That row must then go and July must refer to May again.
  for (bool firstClosedFirst : {true, false}) {
    SCOPED_TRACE(firstClosedFirst);
    const uint32_t a = shopTrip("2406100001", "2024.06.10", 10000);
    const uint32_t b = shopTrip("2406100002", "2024.06.11", 20000);
    for (uint32_t trip : firstClosedFirst ? std::vector{a, b} : std::vector{b, a})
      XB_ASSERT_OK(uncloseTrip(t, closing->ledgers(), pointSettings(), trip, &notices));
    EXPECT_EQ(ledger(closing->ledgers().plmm), before);
    const std::string key = std::string(shopNo()) + "202407";
    // July's own 9000 less May's 5000 gives 4000.
    EXPECT_EQ(ledger(closing->ledgers().plmm)[key], (std::vector<int64_t>{5000, 9000, 4000}));
    // Each round leaves two reopened receptions behind. They are removed so that the next round,
    // which uses the same numbers, starts with an empty reception table; ".T." matches every row.
    XB_ASSERT_OK(t.drd.lockTable());
    uint32_t removed = 0;
    XB_ASSERT_OK(t.drd.deleteWhere(".T.", &removed));
    XB_ASSERT_OK(t.drd.unlock());
  }
}

// Un-closing and deleting a shop trip take its sales back under the shop's
// own ledger rows: another shop's rows, held elsewhere, keep neither
// waiting.
TEST_F(TripArchiveTest, UnclosingAndDeletingWaitForNoOtherShopsLedgerRows) {
  CloseOutcome out;
  const auto shopTrip = [&](const char* number) {
    return closeOne({{"DRD30", std::string(number)},
                     {"DRD12", std::string("010-1234-5678")},
                     {"DRD13C", std::string(shopNo())}},
                    &out);
  };
  const uint32_t unclosed = shopTrip("2612100001");
  const uint32_t deleted = shopTrip("2612100002");
  ShopLedgers other;
  ASSERT_NO_FATAL_FAILURE(holdAnotherShopsRows(other));
  // The snapshot is taken with the other shop's rows in place, so the comparison below also shows
  // that they were not changed.
  const auto before = ledger(closing->ledgers().plyh);
  // A short timeout turns an unwanted wait into a failed status after 200 ms. Both results are
  // kept and asserted after the timeout is back at 60 seconds, because a failing assert returns at
  // once and would leave the short value to later tests.
  xb::setLockTimeout(std::chrono::milliseconds(200));
  const xb::Status a = uncloseTrip(t, closing->ledgers(), pointSettings(), unclosed, &notices);
  const xb::Status b = deleteClosedTrip(t, closing->ledgers(), deleted);
  xb::setLockTimeout(std::chrono::seconds(60));
  XB_ASSERT_OK(a);
  XB_ASSERT_OK(b);
  // The half-year key is the shop number, the year and the half: December 2026 falls in "02". With
  // both trips taken back, this row disappears.
  const std::string shopHalf = std::string(shopNo()) + "202602";
  EXPECT_EQ(before.count(shopHalf), 1u);
  auto after = before;
  after.erase(shopHalf);
  EXPECT_EQ(ledger(closing->ledgers().plyh), after);
  EXPECT_EQ(liveCount(t.drh), 0);
  // Un-closing brought one reception back; the deleted trip brought none.
  EXPECT_EQ(liveCount(t.drd), 1);
}

// Deleting a closed trip takes back from the ledgers what its closing
// posted there: nothing for a trip the ledgers never counted.
TEST_F(TripArchiveTest, DeletingATripTheLedgersNeverCountedTakesNothing) {
  CloseOutcome out;
  // Counted: another trip of the shop in the month.
  closeOne({{"DRD12", std::string("010-1234-5678")}, {"DRD13C", std::string(shopNo())}}, &out);
  // Closed without a shop, the shop entered in the closed trip afterwards.
  const uint32_t noShop = closeOne(
      {{"DRD12", std::string("010-1234-5678")}, {"DRD30", std::string("2612100002")}}, &out);
  ASSERT_TRUE(t.drh.goTo(noShop).isOk());
  XB_ASSERT_OK(t.drh.lock());
  // The shop is written into the archived trip directly, so the trip now names a shop whose
  // ledgers it was never posted to. Going by DRH13C alone would take off 25000 that belong to the
  // other trip.
  XB_ASSERT_OK(t.drh.setString("DRH13C", shopNo()));
  XB_ASSERT_OK(t.drh.commit());
  XB_ASSERT_OK(t.drh.unlock());
  // A trip of a month whose ledgers never counted it, from before records.
  addRow(t.drh, {{"DRH01", std::string(customerNo())},
                 {"DRH04", std::string("2025.03.05")},
                 {"DRH30", std::string("2503050001")},
                 {"DRH13C", std::string(shopNo())},
                 {"DRH11", int64_t(11000)}});
  const uint32_t early = t.drh.recNo();
  // The three ledgers are compared whole, so a new negative row for March 2025 would show up as
  // well as a changed figure.
  const std::vector<std::map<std::string, std::vector<int64_t>>> before = {
      ledger(closing->ledgers().plmm), ledger(closing->ledgers().plyq),
      ledger(closing->ledgers().plyh)};
  XB_ASSERT_OK(deleteClosedTrip(t, closing->ledgers(), noShop));
  XB_ASSERT_OK(deleteClosedTrip(t, closing->ledgers(), early));
  EXPECT_EQ((std::vector<std::map<std::string, std::vector<int64_t>>>{
                ledger(closing->ledgers().plmm), ledger(closing->ledgers().plyq),
                ledger(closing->ledgers().plyh)}),
            before);
}

struct RangeCase {
  const char* from;
  const char* to;
  bool ok;
};

class EraseRange : public ::testing::TestWithParam<RangeCase> {};

// A single day counts as a range. Blank masks, days that do not exist such as February 30, dates
// without leading zeros, text with a quote in it and a range running backwards are refused.
TEST_P(EraseRange, OnlyTwoValidDatesInOrderPass) {
  EXPECT_EQ(checkEraseRange(GetParam().from, GetParam().to).isOk(), GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(Table, EraseRange,
                         ::testing::Values(RangeCase{"2023.01.01", "2023.12.31", true},
                                           RangeCase{"2023.05.05", "2023.05.05", true},
                                           RangeCase{"", "2023.12.31", false},
                                           RangeCase{"    .  .  ", "2023.12.31", false},
                                           RangeCase{"2023.01.01", "", false},
                                           RangeCase{"2023.02.30", "2023.12.31", false},
                                           RangeCase{"2023.1.1", "2023.12.31", false},
                                           RangeCase{"2023.12.31", "2023.01.01", false},
                                           RangeCase{"2023\".01", "2023.12.31", false}));

// The trip dates sit on and just outside both ends, which shows that the ends belong to the range:
// 2023.01.01 and 2023.12.31 go, while the day before and the day after stay.
TEST_F(TripArchiveTest, EraseRemovesTheRangesTripsAndItsLastCustomers) {
  for (const char* date : {"2022.12.31", "2023.01.01", "2023.12.31", "2024.01.01"})
    addRow(t.drh, {{"DRH04", std::string(date)},
                   {"DRH13C", std::string(shopNo())},
                   {"DRH11", int64_t(1000)}});
  addRow(t.drm, {{"SLM05", std::string("        20")}});
  // DRS06 decides which customers go: 2023.06.01 lies in the range, 2024.02.01 does not. Number 20
  // has a card and a statistics row and loses both; 21 has statistics alone and keeps them.
  addRow(t.drs, {{"SLM05", std::string("        20")}, {"DRS06", std::string("2023.06.01")}});
  addRow(t.drs, {{"SLM05", std::string("        21")}, {"DRS06", std::string("2024.02.01")}});
  EraseCounts done;
  XB_ASSERT_OK(eraseClosedTrips(t, "2023.01.01", "2023.12.31", true, &done));
  EXPECT_EQ(done.trips, 2u);
  EXPECT_EQ(done.cards, 1u);
  EXPECT_EQ(done.statistics, 1u);
  EXPECT_EQ(rows(t.drh, {"DRH04"}),
            (std::vector<std::string>{"DRH04=2022.12.31|", "DRH04=2024.01.01|"}));
  EXPECT_FALSE(seekNumberRow(t.drm, "20"));
  // stats gives -1 trips for a customer without a statistics row, and 0 for a row that exists but
  // counts nothing.
  EXPECT_EQ(stats("20").trips, -1);
  EXPECT_EQ(stats("21").trips, 0);
  EXPECT_TRUE(seekNumberRow(t.drm, customerNo()));
  EXPECT_TRUE(ledger(closing->ledgers().plmm).empty());  // the ledgers are not touched
}
