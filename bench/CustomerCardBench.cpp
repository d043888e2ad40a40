// The customer card over 100,000 customers and 1,000,000 closed trips: the
// quick search's items 1 and 3, and one card drawing as PgDn draws it (the
// customer, its statistics, its trip list read for the grid and the sum of
// its referrals).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <random>

#include "BenchTables.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerCard.h"
#include "customers/card/CustomerSearch.h"
#include "customers/registers/RecordListModel.h"
#include "data/units/ChangeLog.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"
#include "platform/CodePage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCustomers = 100000;
constexpr int kTrips = 1000000;

fs::path makeFolder() {
  const fs::path dir = fs::temp_directory_path() / "pelmor-bench-customers";
  // An existing folder is reused as it stands, so a change to the row counts or to the filling
  // below has no effect until the folder is deleted.
  if (fs::exists(dir / "DRH.NSX")) return dir;  // built by an earlier run
  fs::remove_all(dir);
  fs::create_directories(dir);
  (void)DRMTableCreate(dir / "DRM.DBF");
  (void)DRSTableCreate(dir / "DRS.DBF");
  (void)DRHTableCreate(dir / "DRH.DBF");
  (void)SLEVENTTableCreate(dir / "SLEVENT.DBF");
  const std::string address = cp949::fromUtf8Lossy("서울성북구창1동");
  // The 100,000 consecutive numbers share 10,000 four-digit endings, so each ending belongs to ten
  // customers.
  fill(dir / "DRM.DBF", kCustomers, [&](xb::Table& t, int i) {
    setCustomer(t, i);
    (void)t.setString("SLM66", address + std::to_string(i));
  });
  // Every tenth customer has a blank DRS01; the rest name customer i / 10 + 1. Customers 21 to 29
  // all name customer 3, so customers 1 to 10,000 are each named nine times.
  fill(dir / "DRS.DBF", kCustomers, [&](xb::Table& t, int i) {
    (void)t.setString("SLM05", key10(i));
    (void)t.setString("DRS01", i % 10 == 0 ? std::string() : key10(i / 10 + 1));
    (void)t.setInt("DRS07", 10);
  });
  // Every fifth trip has a blank DRH01 but still carries a phone number in CID12.
  fill(dir / "DRH.DBF", kTrips, [&](xb::Table& t, int i) {
    const int customer = (i * 7919) % kCustomers + 1;
    (void)t.setString("DRH01", i % 5 == 0 ? std::string() : key10(customer));
    (void)t.setString("CID12", mobile010(customer));
    (void)t.setString("DRH04", "2024.05.06");
    (void)t.setInt("DRH11", 15000);
  });
  CardTables tables;  // builds the indexes
  if (!tables.open(dir).isOk()) std::abort();
  return dir;
}

// The folder is made on the first call and kept for the process. The benchmarks call this before
// their loops, so the building is not timed.
const fs::path& folder() {
  static const fs::path dir = makeFolder();
  return dir;
}

void BM_QuickSearchItem1(benchmark::State& state) {
  CardTables t;
  if (!t.open(folder()).isOk()) return state.SkipWithError("tables do not open");
  std::mt19937 random(7);
  for (auto _ : state) {
    // Customer 12345 has the number "01000012345"; from position 7 on that leaves "2345".
    const std::string lastFour = mobile010(int(random() % kCustomers) + 1).substr(7);
    SearchHits hits;
    if (!runQuickSearch(t.drm, 0, lastFour, &hits).isOk()) state.SkipWithError("search failed");
    benchmark::DoNotOptimize(hits.count);
  }
}
BENCHMARK(BM_QuickSearchItem1)->Unit(benchmark::kMillisecond);

void BM_QuickSearchItem3(benchmark::State& state) {
  CardTables t;
  if (!t.open(folder()).isOk()) return state.SkipWithError("tables do not open");
  std::mt19937 random(7);
  // Converted once before the loop, so the code page conversion stays out of the figure.
  const std::string street = cp949::fromUtf8Lossy("창1동");
  for (auto _ : state) {
    SearchHits hits;
    // The number is drawn from 1 to 100,000, the range makeFolder() appended to the addresses, so
    // the text is the tail of a stored address.
    const std::string text = street + std::to_string(random() % kCustomers + 1);
    if (!runQuickSearch(t.drm, 2, text, &hits).isOk()) state.SkipWithError("search failed");
    benchmark::DoNotOptimize(hits.count);
  }
}
BENCHMARK(BM_QuickSearchItem3)->Unit(benchmark::kMillisecond);

void BM_CardDraw(benchmark::State& state) {
  CardTables t;
  if (!t.open(folder()).isOk()) return state.SkipWithError("tables do not open");
  t.drm.setOrder("SLM05");
  CustomerCard card(t);
  RecordListModel trips({{"DRH04", {}}, {"DRH11", {}}, {"DRH06", {}}});
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    // Draws 1 to 99,999 and leaves out the last customer, so the step that follows still has a
    // next customer to move to. The seek is kept out of the timing; the step, the drawing and the
    // loading of the trips are inside it.
    card.seekCustomerNumber(key10(int(random() % (kCustomers - 1)) + 1));
    state.ResumeTiming();
    (void)card.step(1);  // PgDn
    CardView view;
    if (!card.draw(&view).isOk()) state.SkipWithError("draw failed");
    trips.load(t.drh, view.trips);
    benchmark::DoNotOptimize(view.referralTrips);
  }
}
// Five repetitions are run and only their aggregates, such as mean and median, are printed.
BENCHMARK(BM_CardDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
