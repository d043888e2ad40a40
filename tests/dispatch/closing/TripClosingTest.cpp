// Closing receptions: the customer found or made, statistics and points,
// the closed trip, the shop ledgers, and what a close refuses or skips.
#include "ClosingFixture.h"
#include "common/xModuleText.h"
#include "data/units/ChangeLog.h"
#include "platform/table/RowEdit.h"

namespace {

// The fields read from a closed trip. Their order here is the order in the text that rows builds,
// so a change must be repeated in the expected string below.
const std::vector<std::string> kTripFields = {"DRH01", "DRH02", "DRH04",  "DRH06", "DRH10",
                                              "DRH11", "DRH12", "DRH13C", "DRH16", "DRH22",
                                              "DRH24", "DRH30", "DRH40",  "DRH21"};

}  // namespace

class TripClosingTest : public ClosingFixture {};

// Besides the postings this covers the clean-up of entered text: the blank date mask ".  ."
// arrives as an empty DRH16, and the leading spaces of "  M-77" are dropped in DRH22.
TEST_F(TripClosingTest, AKnownCallerIsClosedWithPointsAndTheReceptionLeaves) {
  const uint32_t rec = addReception({{"DRD02", cp("김철수")},
                                     {"DRD12", std::string("010-1234-5678")},
                                     {"DRD16", std::string(".  .")},
                                     {"DRD22", std::string("  M-77")},
                                     {"DRD21", cp("조용히")}});
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(rec, &out));
  EXPECT_EQ(out.result, CloseResult::Closed);
  EXPECT_EQ(out.customerNo, customerNo());
  EXPECT_FALSE(out.newCustomer);
  EXPECT_EQ(liveCount(t.drd), 0);
  EXPECT_EQ(
      rows(t.drh, kTripFields),
      std::vector<std::string>{"DRH01=         7|DRH02=" + cp("김철수") + "|DRH04=2026.12.10|" +
                               "DRH06=" + cp("역전앞광장") + "|DRH10=" + cp("박기사") +
                               "|DRH11=25000|DRH12=010-1234-5678|DRH13C=|DRH16=|DRH22=M-77|" +
                               "DRH24=0|DRH30=2612100001|DRH40=|DRH21=" + cp("조용히") + "|"});
  // The customer starts with 300 points and gets 1250 for the fare of 25000. The third figure is
  // the running total of points, followed by the number of trips and their amount.
  EXPECT_EQ(stats(customerNo()), (Stats{300 + 1250, 0, 1250, 1, 25000}));
  // The close also writes to the card, which takes over DRD06 and DRD08 from the reception.
  ASSERT_TRUE(seekNumberRow(t.drm, customerNo()));
  EXPECT_EQ(t.drm.getTrimmed("DRD06"), cp("역전앞광장"));
  EXPECT_EQ(t.drm.getTrimmed("DRD08"), cp("시청"));
}

// How the customer is found: digits of the contact number against CID12 or
// CID27, else the reception's customer number, else a new customer.
struct WhoCase {
  // The phone goes into DRD12 and givenNo into DRD01, right-aligned to ten places as customer
  // numbers are stored.
  const char* phone;
  const char* givenNo;
  const char* want;       // customer number, trimmed; "new" for a new one
  const char* cardPhone;  // the card's SLM12 afterwards (customer 7 only)
};

class ClosingFindsTheCustomer : public ClosingFixture,
                                public ::testing::WithParamInterface<WhoCase> {};

// Each case closes one reception and looks at three things: which number the trip went to, whether
// a customer was added to the change log, and whether the card's telephone was left alone.
TEST_P(ClosingFindsTheCustomer, ByDigitsThenByNumber) {
  const WhoCase& c = GetParam();
  const uint32_t rec =
      addReception({{"DRD12", std::string(c.phone)}, {"DRD01", std::string(c.givenNo)}});
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(rec, &out));
  ASSERT_EQ(out.result, CloseResult::Closed);
  // The log is opened after the close. A new customer leaves exactly one entry; a customer who was
  // found leaves none.
  xb::Table log;
  XB_ASSERT_OK(SLEVENTTableOpen(log, dir.path()));
  if (std::string(c.want) == "new") {
    EXPECT_TRUE(out.newCustomer);
    EXPECT_EQ(out.customerNo, "        10");  // highest (9) + 1, right-aligned
    ASSERT_TRUE(seekNumberRow(t.drm, out.customerNo));
    EXPECT_EQ(t.drm.getTrimmed("SLM07"), kDate);
    EXPECT_EQ(stats(out.customerNo), (Stats{1250, 0, 1250, 1, 25000}));
    EXPECT_EQ(rows(log, {"SLEVENT03", "SLEVENT04", "SLEVENT05"}),
              std::vector<std::string>{"SLEVENT03=DRM|SLEVENT04=" + cp("추가") +
                                       "|SLEVENT05=        10|"});
  } else {
    EXPECT_FALSE(out.newCustomer);
    EXPECT_EQ(TrimStr(out.customerNo), c.want);
    EXPECT_EQ(liveCount(log), 0);
  }
  // A null cardPhone skips this check, for cases that have nothing to do with customer 7's
  // telephone.
  if (c.cardPhone) {
    ASSERT_TRUE(seekNumberRow(t.drm, customerNo()));
    EXPECT_EQ(t.drm.getTrimmed("SLM12"), c.cardPhone);
  }
}

// Digits that belong to nobody outrank a given number and make a new customer, but a fragment such
// as "12" is no telephone, and there the number 9 decides.
INSTANTIATE_TEST_SUITE_P(
    Table, ClosingFindsTheCustomer,
    ::testing::Values(WhoCase{"010-1234-5678", "", "7", "010-1234-5678"},
                      // the second telephone: the card's mobile number stays
                      WhoCase{"02-555-0007", "         9", "7", "010-1234-5678"},
                      // digits nobody has: new, whatever DRD01 holds
                      WhoCase{"031-777-1111", "         7", "new", "010-1234-5678"},
                      WhoCase{"12", "         9", "9", nullptr}, WhoCase{"", "", "new", nullptr},
                      // a quote in the digits' place is never an expression
                      WhoCase{"1\"2", "", "new", nullptr}));

// Shows which card fields are derived and not just copied: CID12 keeps the digits of the
// telephone, SLM12N its last four, SLM03 the last four of the car number, and SLM55 joins digits,
// car number and trimmed name into one text.
TEST_F(TripClosingTest, ANewCardCarriesTheReceptionAndItsNoTextFlag) {
  const uint32_t rec = addReception({{"DRD02", cp(" 박민수")},
                                     {"DRD12", std::string("010-5555-1234")},
                                     {"DRD03", cp("서울12가3456")},
                                     {"DRD22", std::string("M-1")},
                                     {"SMS_NO", std::string("T")}});
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(rec, &out));
  ASSERT_TRUE(out.newCustomer);
  ASSERT_TRUE(seekNumberRow(t.drm, out.customerNo));
  EXPECT_EQ(t.drm.getTrimmed("SLM01"), cp("박민수"));
  EXPECT_EQ(t.drm.getTrimmed("SLM12"), "010-5555-1234");
  EXPECT_EQ(t.drm.getTrimmed("CID12"), "01055551234");
  EXPECT_EQ(t.drm.getTrimmed("SLM12N"), "1234");
  EXPECT_EQ(t.drm.getTrimmed("SLM02"), cp("서울12가3456"));
  EXPECT_EQ(t.drm.getTrimmed("SLM03"), "3456");
  EXPECT_EQ(t.drm.getTrimmed("DRM05"), "M-1");
  EXPECT_EQ(t.drm.getTrimmed("SLM55"), "01055551234" + cp("서울12가3456박민수"));
  EXPECT_TRUE(t.drm.getBool("SMS_NO"));
}

// The cancelled reception is removed before a customer is looked for or made. Its phone "12"
// matches nobody, yet the two cards stay two.
TEST_F(TripClosingTest, ACancelledReceptionLeavesWithoutATrip) {
  const uint32_t rec = addReception({{"DRD20", std::string("Y")}, {"DRD12", std::string("12")}});
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(rec, &out));
  EXPECT_EQ(out.result, CloseResult::CancelledRemoved);
  EXPECT_EQ(liveCount(t.drd), 0);
  EXPECT_EQ(liveCount(t.drh), 0);
  EXPECT_EQ(liveCount(t.drm), 2);
}

TEST_F(TripClosingTest, ARowClosedMeanwhileIsSkippedNotClosedTwice) {
  const uint32_t rec = addReception({{"DRD12", std::string("010-1234-5678")}});
  // A second set of tables on the same files stands for another PC, with its own cursors and
  // locks.
  ReceptionTables other;
  reopen(other);
  TripClosing elsewhere(other, pointSettings(), [this] { return now(); });
  XB_ASSERT_OK(elsewhere.open());
  CloseOutcome out;
  XB_ASSERT_OK(elsewhere.closeReception(rec, &out));
  // This closing still has the record number of a row that the other one has removed. It must look
  // at the row again before it posts, or the trip and the points would count twice.
  XB_ASSERT_OK(closing->closeReception(rec, &out));
  EXPECT_EQ(out.result, CloseResult::Gone);
  EXPECT_EQ(liveCount(t.drh), 1);
  EXPECT_EQ(stats(customerNo()).trips, 1);
}

struct EarlierTripCase {
  const char* label;
  // With 10000 the second reception equals the archived trip. With 20000 it shares customer, date
  // and number but is a trip of its own.
  int64_t fare;          // of the reception met again
  CloseResult expected;  // AlreadyClosed only for the very same trip
  int trips;             // closed trips afterwards
};

class ClosingMeetsAnEarlierTrip : public TripClosingTest,
                                  public ::testing::WithParamInterface<EarlierTripCase> {};

// The archive holds a trip of the same customer, date and number: the same
// trip (a closing stopped before removing the reception) is not counted
// twice; another trip sharing the key (a second call of the day numbered
// alike) is closed, never dropped.
TEST_P(ClosingMeetsAnEarlierTrip, OnlyTheSameTripIsTakenAsClosed) {
  const EarlierTripCase& c = GetParam();
  const FieldValues reception = {{"DRD12", std::string("010-1234-5678")},
                                 {"DRD21", cp("비고")},
                                 {"DRD11", int64_t(10000)}};
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(addReception(reception), &out));
  ASSERT_EQ(out.result, CloseResult::Closed);
  const Stats once = stats(customerNo());

  FieldValues again = reception;
  again.push_back({"DRD11", c.fare});
  // Index 2 is the DRD11 copied from the first reception. The new fare was appended behind it, so
  // after this the field occurs once.
  again.erase(again.begin() + 2);
  XB_ASSERT_OK(closing->closeReception(addReception(again), &out));
  EXPECT_EQ(out.result, c.expected);
  // The reception leaves in both cases, also when its trip is found in the archive already.
  EXPECT_EQ(liveCount(t.drd), 0);
  EXPECT_EQ(liveCount(t.drh), c.trips);
  const Stats after = stats(customerNo());
  // For the same trip c.trips is 1 and nothing is added. For the other fare it is 2, which adds
  // one trip and 20000.
  EXPECT_EQ(after.trips, once.trips + c.trips - 1);
  EXPECT_EQ(after.amount, once.amount + (c.trips - 1) * c.fare);
}

INSTANTIATE_TEST_SUITE_P(Table, ClosingMeetsAnEarlierTrip,
                         ::testing::Values(EarlierTripCase{"same", 10000,
                                                           CloseResult::AlreadyClosed, 1},
                                           EarlierTripCase{"anotherFare", 20000,
                                                           CloseResult::Closed, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

// 10000000 does not fit into DRH24. The refusal must leave no trace: the reception stays open, and
// trip, statistics and ledgers are as before, so the operator can correct the amount and close
// again.
TEST_F(TripClosingTest, AnAmountTooWideForTheTripRefusesTheWholeClose) {
  const uint32_t rec = addReception({{"DRD12", std::string("010-1234-5678")},
                                     {"DRD13C", std::string(shopNo())},
                                     {"DRD24", int64_t(10000000)}});
  CloseOutcome out;
  xb::Status s = closing->closeReception(rec, &out);
  ASSERT_FALSE(s);
  EXPECT_TRUE(s.message().contains("DRH24")) << s.message().toStdString();
  EXPECT_EQ(liveCount(t.drd), 1);
  EXPECT_EQ(liveCount(t.drh), 0);
  EXPECT_EQ(stats(customerNo()), (Stats{300, 0, 0, 0, 0}));
  EXPECT_EQ(liveCount(closing->ledgers().plmm), 0);
}

TEST_F(TripClosingTest, ACounterStopsAtItsLargestValueAndTheOperatorIsTold) {
  ASSERT_TRUE(seekNumberRow(t.drs, customerNo()));
  {
    // The edit lives in its own block so that it has ended before the close works on the same row.
    xb::RowEdit edit(t.drs);
    XB_ASSERT_OK(edit.status());
    // 999000 + 1250 would be 1000250. The counter stops at 999999 instead and the close still
    // succeeds, with a notice that names the field.
    XB_ASSERT_OK(t.drs.setInt("DRS05", 999000));
    XB_ASSERT_OK(edit.commit());
  }
  const uint32_t rec = addReception({{"DRD12", std::string("010-1234-5678")}});
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(rec, &out));
  EXPECT_EQ(out.result, CloseResult::Closed);
  EXPECT_EQ(stats(customerNo()).total, 999999);
  ASSERT_EQ(out.notices.size(), 1u);
  EXPECT_TRUE(out.notices[0].contains("DRS05"));
}

// The customer keeps his 300 usable points, while the total, the trip count and the amount grow as
// usual. The shop's month gets 25000 plus the 5000 of DRD24.
TEST_F(TripClosingTest, AShopTripWithNoShopPointsCountsOnlyTheTotal) {
  ReceptionSettings s = pointSettings();
  s.noShopPoints = true;
  closing->setSettings(s);
  const uint32_t rec = addReception({{"DRD12", std::string("010-1234-5678")},
                                     {"DRD13C", std::string(shopNo())},
                                     {"DRD13", cp("한빛호텔")},
                                     {"DRD24", int64_t(5000)}});
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(rec, &out));
  EXPECT_EQ(stats(customerNo()), (Stats{300, 0, 1250, 1, 25000}));
  EXPECT_EQ(ledger(closing->ledgers().plmm)[std::string(shopNo()) + "202612"],
            (std::vector<int64_t>{0, 30000, 30000}));
}

// Receptions without a driver wait if they are of the day given to closeAll, but are closed if
// they are older. The run therefore closes two of yesterday's and the one with a driver, removes
// the cancelled one and leaves three waiting.
TEST_F(TripClosingTest, CloseAllLeavesTodaysWaitingRowsAndListsWhatFailed) {
  const std::string yesterday = "2026.12.09";
  for (const char* n : {"2612100001", "2612100002", "2612100003"})
    addReception({{"DRD30", std::string(n)}, {"DRD10", std::string("")}});
  addReception({{"DRD30", std::string("2612090001")},
                {"DRD04", yesterday},
                {"DRD10", std::string("")},
                {"DRD12", std::string("12")}});
  addReception({{"DRD30", std::string("2612090002")},
                {"DRD04", yesterday},
                {"DRD10", std::string("")},
                {"DRD12", std::string("010-1234-5678")}});
  addReception({{"DRD30", std::string("2612100004")}, {"DRD20", std::string("Y")}});
  // This fare is too wide for the closed trip, so the reception fails and stays open while the run
  // goes on to the next one.
  addReception({{"DRD30", std::string("2612100005")}, {"DRD11", int64_t(12000000)}});
  addReception({{"DRD30", std::string("2612100006")}, {"DRD12", std::string("010-1234-5678")}});
  // This filter would hide everything but the cancelled row. The run has to see past it and put it
  // back afterwards.
  XB_ASSERT_OK(t.drd.setFilter("DRD20 = 'Y'"));
  const CloseAllReport r = closing->closeAll(kDate);
  EXPECT_EQ(t.drd.filter(), "DRD20 = 'Y'");  // the desk's filter is kept
  // Cleared so that the rows read below are not limited to cancelled receptions.
  XB_ASSERT_OK(t.drd.setFilter(""));
  EXPECT_EQ(r.closed, 3);
  EXPECT_EQ(r.removed, 1);
  ASSERT_EQ(r.failed(), 1);
  EXPECT_TRUE(r.failures[0].contains("2612100005"));
  EXPECT_EQ(rows(t.drd, {"DRD30"}),
            (std::vector<std::string>{"DRD30=2612100001|", "DRD30=2612100002|", "DRD30=2612100003|",
                                      "DRD30=2612100005|"}));
  EXPECT_EQ(rows(t.drh, {"DRH30", "DRH10"}),
            (std::vector<std::string>{"DRH30=2612090001|DRH10=|", "DRH30=2612090002|DRH10=|",
                                      "DRH30=2612100006|DRH10=" + cp("박기사") + "|"}));
}

// A known customer's close locks his own rows and appends its trip: another
// PC holding the referrer's card and statistics, a closed trip and a shop
// ledger does not keep it waiting.
TEST_F(TripClosingTest, AKnownCallersCloseWaitsForNoOtherCustomersRows) {
  // An older trip is added so that the other PC has a row of the archive to hold. It is also why
  // two trips are expected at the end.
  addRow(t.drh, {{"DRH30", std::string("2612090001")}, {"DRH04", std::string("2026.12.09")}});
  const uint32_t rec = addReception({{"DRD12", std::string("010-1234-5678")}});
  ReceptionTables other;
  reopen(other);
  ShopLedgers otherLedgers;
  XB_ASSERT_OK(otherLedgers.open(dir.path()));
  XB_ASSERT_OK(otherLedgers.plmm.lockTable());
  ASSERT_TRUE(seekNumberRow(other.drm, referrerNo()));
  XB_ASSERT_OK(other.drm.lock());
  ASSERT_TRUE(seekNumberRow(other.drs, referrerNo()));
  XB_ASSERT_OK(other.drs.lock());
  XB_ASSERT_OK(other.drh.goTo(1));
  XB_ASSERT_OK(other.drh.lock());
  // Waiting for any of the held locks would now fail after 200 ms. The status is asserted only
  // after the timeout is restored, so that a failure does not carry the short value into other
  // tests.
  xb::setLockTimeout(std::chrono::milliseconds(200));
  CloseOutcome out;
  const xb::Status s = closing->closeReception(rec, &out);
  xb::setLockTimeout(std::chrono::seconds(60));
  XB_ASSERT_OK(s);
  EXPECT_EQ(out.result, CloseResult::Closed);
  EXPECT_EQ(stats(customerNo()).trips, 1);
  EXPECT_EQ(liveCount(t.drh), 2);
  EXPECT_EQ(liveCount(t.drd), 0);
}

// A shop trip whose periods have their rows posts under those rows and the
// shop's later ones: another shop's ledger rows, held elsewhere, do not
// keep it waiting.
TEST_F(TripClosingTest, AShopTripPostsUnderItsOwnLedgerRows) {
  FieldValues shopTrip = {{"DRD12", std::string("010-1234-5678")},
                          {"DRD13C", std::string(shopNo())},
                          {"DRD13", cp("한빛호텔")},
                          {"DRD30", std::string("2612100001")}};
  CloseOutcome out;
  XB_ASSERT_OK(closing->closeReception(addReception(shopTrip), &out));  // the periods' rows
  // DRD30 must stay the last entry of shopTrip, as back() replaces it here. With the old number
  // the second reception would be taken as the trip already closed and nothing would be posted.
  shopTrip.back().second = std::string("2612100002");
  ShopLedgers& mine = closing->ledgers();
  ShopLedgers other;
  ASSERT_NO_FATAL_FAILURE(holdAnotherShopsRows(other));
  xb::setLockTimeout(std::chrono::milliseconds(200));
  const xb::Status s = closing->closeReception(addReception(shopTrip), &out);
  xb::setLockTimeout(std::chrono::seconds(60));
  XB_ASSERT_OK(s);
  EXPECT_EQ(out.result, CloseResult::Closed);
  // Two trips of 25000 each, in the month and in the second half of the year. The first figure is
  // 0 because the shop has no earlier period.
  EXPECT_EQ(ledger(mine.plmm)[std::string(shopNo()) + "202612"],
            (std::vector<int64_t>{0, 50000, 50000}));
  EXPECT_EQ(ledger(mine.plyh)[std::string(shopNo()) + "202602"],
            (std::vector<int64_t>{0, 50000, 50000}));
}

TEST_F(TripClosingTest, ARowLockedElsewhereStaysOpenAndTheRunGoesOn) {
  xb::setLockTimeout(std::chrono::milliseconds(200));
  const uint32_t first = addReception({{"DRD30", std::string("2612100001")}});
  addReception({{"DRD30", std::string("2612100002")}});
  ReceptionTables other;
  reopen(other);
  XB_ASSERT_OK(other.drd.goTo(first));
  XB_ASSERT_OK(other.drd.lock());
  // One row that cannot be locked must not end the run: it is listed as a failure under its number
  // and stays open, and the second reception is closed.
  const CloseAllReport r = closing->closeAll("2026.12.11");
  xb::setLockTimeout(std::chrono::seconds(60));
  EXPECT_EQ(r.closed, 1);
  ASSERT_EQ(r.failed(), 1);
  EXPECT_TRUE(r.failures[0].contains("2612100001"));
  (void)other.drd.unlock();
  EXPECT_EQ(rows(t.drd, {"DRD30"}), std::vector<std::string>{"DRD30=2612100001|"});
}
