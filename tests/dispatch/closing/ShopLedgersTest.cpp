// The shop ledgers: postings chained per shop in period order, and the
// recalculation giving the same rows as posting every trip one by one.
#include <random>
#include <set>

#include "ClosingFixture.h"
#include "common/xModuleText.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/closing/LedgerRecalc.h"
#include "dispatch/closing/TripArchive.h"

class ShopLedgersTest : public ClosingFixture {
 protected:
  void post(const char* shop, const char* date, int64_t delta) {
    data::UnitOfWork unit(dir.path());
    closing->ledgers().declareLocks(unit);
    XB_ASSERT_OK(unit.begin());
    XB_ASSERT_OK(postShopSales(unit, closing->ledgers(), shop, date, delta, cp("가게")));
    XB_ASSERT_OK(unit.commit());
  }
  std::vector<int64_t> row(xb::Table& book, const char* shop, const char* period) {
    return ledger(book)[PadLeft(shop, 10, ' ') + period];
  }
};

TEST_F(ShopLedgersTest, PostingsChainEachShopsPeriods) {
  ShopLedgers& l = closing->ledgers();
  post("3", "2024.03.15", 30000);
  EXPECT_EQ(row(l.plmm, "3", "202403"), (std::vector<int64_t>{0, 30000, 30000}));
  EXPECT_EQ(row(l.plyq, "3", "202401"), (std::vector<int64_t>{0, 30000, 30000}));
  EXPECT_EQ(row(l.plyh, "3", "202401"), (std::vector<int64_t>{0, 30000, 30000}));
  post("3", "2024.05.02", 10000);
  EXPECT_EQ(row(l.plmm, "3", "202405"), (std::vector<int64_t>{30000, 10000, -20000}));
  EXPECT_EQ(row(l.plyq, "3", "202402"), (std::vector<int64_t>{30000, 10000, -20000}));
  post("3", "2024.03.20", 5000);
  EXPECT_EQ(row(l.plmm, "3", "202403"), (std::vector<int64_t>{0, 35000, 35000}));
  EXPECT_EQ(row(l.plmm, "3", "202405"), (std::vector<int64_t>{35000, 10000, -25000}));
  post("3", "2024.04.10", 7000);
  EXPECT_EQ(row(l.plmm, "3", "202404"), (std::vector<int64_t>{35000, 7000, -28000}));
  EXPECT_EQ(row(l.plmm, "3", "202405"), (std::vector<int64_t>{7000, 10000, 3000}));
  // Another shop's rows stay apart; a take-back without a row makes one.
  post("4", "2024.04.01", -5000);
  EXPECT_EQ(row(l.plmm, "4", "202404"), (std::vector<int64_t>{0, -5000, -5000}));
  EXPECT_EQ(row(l.plmm, "3", "202404"), (std::vector<int64_t>{35000, 7000, -28000}));
  // A new first period hands its sales to the old first one.
  post("3", "2024.01.05", 1000);
  EXPECT_EQ(row(l.plmm, "3", "202401"), (std::vector<int64_t>{0, 1000, 1000}));
  EXPECT_EQ(row(l.plmm, "3", "202403"), (std::vector<int64_t>{1000, 35000, 34000}));
}

TEST_F(ShopLedgersTest, TheRecalculationResetsAndRebuildsFromTheClosedTrips) {
  ShopLedgers& l = closing->ledgers();
  post("3", "2024.03.15", 99999);  // a stale sum with no trip behind it
  addRow(t.drh, {{"DRH13C", std::string(shopNo())},
                 {"DRH13", cp("한빛호텔")},
                 {"DRH04", std::string("2024.05.02")},
                 {"DRH11", int64_t(10000)},
                 {"DRH24", int64_t(2000)}});
  addRow(t.drh, {{"DRH13C", std::string(shopNo())},
                 {"DRH04", std::string("2024.05.20")},
                 {"DRH11", int64_t(3000)}});
  addRow(t.drh, {{"DRH13C", std::string(shopNo())},
                 {"DRH04", std::string("2024.06.20")},
                 {"DRH11", int64_t(4000)},
                 {"DRH20", std::string("Y")}});  // cancelled
  addRow(t.drh, {{"DRH13C", std::string(shopNo())},
                 {"DRH04", std::string("2024.07.20")},
                 {"DRH11", int64_t(0)}});  // nothing to post
  addRow(t.drh, {{"DRH04", std::string("2024.05.20")}, {"DRH11", int64_t(3000)}});  // no shop
  RecalcCounts counts;
  // The gauge runs over the shop trips without a cancel mark (three), not
  // over every closed trip, and ends full.
  std::vector<std::pair<uint32_t, uint32_t>> gauge;
  XB_ASSERT_OK(recalculateShopLedgers(
      l, t.drh, &counts, [&](uint32_t done, uint32_t total) { gauge.push_back({done, total}); }));
  EXPECT_EQ(gauge, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 3}, {3, 3}}));
  EXPECT_EQ(counts.trips, 2u);
  EXPECT_EQ(ledger(l.plmm), (std::map<std::string, std::vector<int64_t>>{
                                {PadLeft("3", 10, ' ') + "202403", {0, 0, 0}},
                                {PadLeft("3", 10, ' ') + "202405", {0, 15000, 15000}}}));
  EXPECT_EQ(ledger(l.plyh), (std::map<std::string, std::vector<int64_t>>{
                                {PadLeft("3", 10, ' ') + "202401", {0, 15000, 15000}}}));
  ASSERT_TRUE(l.plmm.goTo(2).isOk());
  EXPECT_EQ(l.plmm.getTrimmed("PL03"), cp("한빛호텔"));
  XB_ASSERT_OK(recalculateShopLedgers(l, t.drh, &counts));
  EXPECT_EQ(counts.written, 0u);  // a second run finds nothing to change
}

// Random closes, un-closes and deletes over five shops and fourteen months:
// after each, every ledger is chained, holds the closed trips' sums, and
// the recalculation finds nothing to change.
TEST_F(ShopLedgersTest, PropertyLedgersAlwaysEqualTheClosedTripsAndTheRecalculation) {
  ShopLedgers& l = closing->ledgers();
  std::set<std::string> monthsSeen;
  std::mt19937 rng(20261212);
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  auto checkLedgers = [&](const std::string& when) {
    SCOPED_TRACE(when);
    const std::vector<std::string> wrong = ledgerRecountDifferences(l, t.drh);
    ASSERT_TRUE(wrong.empty()) << wrong.front();
    RecalcCounts counts;
    XB_ASSERT_OK(recalculateShopLedgers(l, t.drh, &counts));
    ASSERT_EQ(counts.written, 0u);
  };
  int number = 0;
  for (int step = 0; step < 70; ++step) {
    const int op = pick(10);
    if (op < 5 || liveCount(t.drh) == 0) {
      const int shop = pick(6);  // 0: no shop
      const int month = pick(14);
      char date[11];
      snprintf(date, sizeof date, "%04d.%02d.%02d", 2025 + month / 12, month % 12 + 1,
               pick(28) + 1);
      const uint32_t rec =
          addReception({{"DRD30", std::to_string(++number)},
                        {"DRD04", std::string(date)},
                        {"DRD12", std::string("12")},
                        {"DRD13C", shop ? PadLeft(std::to_string(shop), 10, ' ') : std::string()},
                        {"DRD11", int64_t(pick(4) * 5000)},
                        {"DRD24", int64_t(pick(3) * 1000)},
                        {"DRD20", std::string(pick(8) == 0 ? "Y" : " ")}});
      CloseOutcome out;
      XB_ASSERT_OK(closing->closeReception(rec, &out));
      checkLedgers("close " + std::to_string(step));
    } else {
      const int n = pick(liveCount(t.drh));
      t.drh.setOrder(0);
      XB_ASSERT_OK(t.drh.goTop());
      XB_ASSERT_OK(t.drh.skip(n));
      const uint32_t rec = t.drh.recNo();
      std::vector<QString> notices;
      if (op < 8) {
        XB_ASSERT_OK(uncloseTrip(t, l, pointSettings(), rec, &notices));
      } else {
        XB_ASSERT_OK(deleteClosedTrip(t, l, rec));
      }
      checkLedgers((op < 8 ? "un-close " : "delete ") + std::to_string(step));
    }
    if (HasFatalFailure()) return;
    for (const auto& [key, values] : ledger(l.plmm)) monthsSeen.insert(key);
  }
  EXPECT_GT(monthsSeen.size(), 15u);  // the run reached many shops and months
}
