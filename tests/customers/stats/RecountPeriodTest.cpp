// The period recount on numbers that share their leading digits, with trips
// on the range's edges, the lists filtered on it, and recounts meeting on
// two PCs.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CardFixture.h"
#include "ChildProcess.h"
#include "customers/stats/RecountPeriod.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"

using namespace cardtest;

namespace {

// Recounts trips and fares per customer for a date range and compares the stored totals with
// figures worked out by hand. The fixture fills a customer table and a trip table, recountPeriod
// writes DRS09 and DRS10, and counted() or listed() reads them back. The later tests bring in a
// child process as the second PC, once competing for the whole recount and once holding a single
// row.
struct Counted {
  int64_t trips;
  int64_t fares;
  bool operator==(const Counted&) const = default;
};

// Customers 1, 10, 12 and 120 registered before May, 13 in June; trips
// around May 2024.
struct Recount : ::testing::Test {
  CardFolder f;

  void SetUp() override {
    // The numbers 1, 10, 12 and 120 begin alike, so a match on leading digits would mix their
    // trips. The order here also fixes the row numbers used below: customer 12 is row 3. The 77s
    // are stale totals that a recount must overwrite, even with 0.
    for (int n : {1, 10, 12, 120, 13})
      addRow(f.tables.drs, {{"SLM05", key(n)},
                            {"SLM07", std::string(n == 13 ? "2024.06.02" : "2024.01.01")},
                            {"DRS09", int64_t(77)},
                            {"DRS10", int64_t(77)}});
    auto trip = [&](int n, const char* day, int64_t fare) {
      addRow(f.tables.drh, {{"DRH01", key(n)}, {"DRH04", std::string(day)}, {"DRH11", fare}});
    };
    // One day before the range; the next two trips lie exactly on its first and last day.
    trip(1, "2024.04.30", 1000);
    trip(1, "2024.05.01", 20000);
    trip(1, "2024.05.31", 30000);
    trip(10, "2024.06.01", 4000);
    trip(12, "2024.05.15", 50000);
    trip(120, "2024.05.10", 6000);
    trip(120, "2024.05.11", 7000);
  }

  std::map<int, Counted> counted() {
    std::map<int, Counted> rows;
    // Order and filter are reset first, because listed() leaves its filter on the table and rows
    // would be missing otherwise.
    f.tables.drs.setOrder(0);
    XB_EXPECT_OK(f.tables.drs.setFilter(""));
    for (xb::Status s = f.tables.drs.goTop(); s && !f.tables.drs.eof(); s = f.tables.drs.skip(1))
      rows[int(f.tables.drs.getInt("SLM05"))] = {f.tables.drs.getInt("DRS09"),
                                                 f.tables.drs.getInt("DRS10")};
    return rows;
  }

  // The set sorts the numbers, so the table's current order does not affect the comparison.
  std::set<int> listed(const std::string& filter) {
    std::set<int> numbers;
    XB_EXPECT_OK(f.tables.drs.setFilter(filter));
    for (xb::Status s = f.tables.drs.goTop(); s && !f.tables.drs.eof(); s = f.tables.drs.skip(1))
      numbers.insert(int(f.tables.drs.getInt("SLM05")));
    return numbers;
  }
};

// Customer 1 has 20000 + 30000 = 50000 from two trips, without the 1000 of April. Customer 120 has
// 6000 + 7000 = 13000. Customer 10 rode only on 1 June and so gets zeros.
const std::map<int, Counted> kMay = {
    {1, {2, 50000}}, {10, {0, 0}}, {12, {1, 50000}}, {120, {2, 13000}}, {13, {0, 0}}};

TEST_F(Recount, CountsTheTripsOnTheRangesEdgesOfEachNumberOnly) {
  int steps = 0;
  XB_ASSERT_OK(recountPeriod(f.tables.drs, f.tables.drh, f.dir.path(),
                             {"2024.05.01", "2024.05.31", [&](uint32_t, uint32_t) { ++steps; }}));
  EXPECT_EQ(counted(), kMay);
  // Progress is reported once for each of the five customers, including those without trips.
  EXPECT_EQ(steps, 5);
  // Customer 13 registered after the range: never dormant.
  EXPECT_EQ(listed(dormantFilter("2024.05.31")), std::set<int>{10});
  // Minimums are reached when equalled.
  EXPECT_EQ(listed(topFilter(50000, 1)), (std::set<int>{1, 12}));
  // Customer 12 also has 50000, but from one trip, so a minimum of two leaves only customer 1.
  EXPECT_EQ(listed(topFilter(50000, 2)), std::set<int>{1});
  EXPECT_EQ(listed(topFilter(50001, 1)), std::set<int>{});
  EXPECT_EQ(listed(topFilter(0, 0)), (std::set<int>{1, 10, 12, 13, 120}));
}

TEST_F(Recount, ASecondRecountWhileOneRunsIsRefusedSoNoRowMixesTwoRanges) {
  // Stays -1 if the callback never reaches row 3, which is different from every code otherPc
  // returns.
  int other = -1;
  const RecountRequest april{"2024.04.01", "2024.04.30", nullptr};
  // Runs in a child process with tables of its own. It returns 0 when the recount succeeded, 1
  // when it was refused as busy, 2 when a table did not open and 3 for another error.
  auto otherPc = [&] {
    xb::Table drs, drh;
    if (!DRSTableOpen(drs, f.dir.path()) || !DRHTableOpen(drh, f.dir.path())) return 2;
    const xb::Status s = recountPeriod(drs, drh, f.dir.path(), april);
    return s.isOk() ? 0 : s.code() == xb::StatusCode::LockBusy ? 1 : 3;
  };
  const RecountRequest may{"2024.05.01", "2024.05.31", [&](uint32_t row, uint32_t) {
                             // Starts the April recount in the middle of the May one, with rows 1
                             // to 5 only partly done.
                             if (row == 3) other = inChild(otherPc);
                           }};
  XB_ASSERT_OK(recountPeriod(f.tables.drs, f.tables.drh, f.dir.path(), may));
  EXPECT_EQ(other, 1);
  EXPECT_EQ(counted(), kMay);
  // Once the claim is free the other PC recounts.
  EXPECT_EQ(inChild(otherPc), 0);
  // April holds one trip of customer 1, the 1000 on the 30th.
  EXPECT_EQ(counted()[1], (Counted{1, 1000}));
}

TEST_F(Recount, ARowHeldByAnotherPcStopsTheRecountWithAMessage) {
  const auto saved = xb::lockTimeout();
  // Shortens the wait for the held row; the earlier timeout is put back before the result is
  // checked.
  xb::setLockTimeout(std::chrono::milliseconds(200));
  xb::Status s;
  {
    xb::Table drs;  // the child's copy keeps its lock
    HeldByChild otherPc(
        [&] { return DRSTableOpen(drs, f.dir.path()) && drs.goTo(3) && drs.lock(); });
    ASSERT_TRUE(otherPc.held());
    s = recountPeriod(f.tables.drs, f.tables.drh, f.dir.path(), {"2024.05.01", "2024.05.31", {}});
  }
  xb::setLockTimeout(saved);
  ASSERT_FALSE(s.isOk());
  // Row 3 is held, so the message says that 2 of 5 were done.
  EXPECT_TRUE(s.message().contains(QStringLiteral("5건 중 2건"))) << s.message().toStdString();
  // The held row still has its starting values, so it was not written in part.
  EXPECT_EQ(counted()[12], (Counted{77, 77}));
}

}  // namespace
