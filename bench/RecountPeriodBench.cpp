// The period recount of the dormant and top-customer lists over 100,000
// statistics rows and 1,000,000 closed trips spread over a year: one seek
// per customer and a walk over his trips of the month.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchTables.h"
#include "customers/stats/RecountPeriod.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCustomers = 100000;
constexpr int kTrips = 1000000;

fs::path makeFolder() {
  const fs::path dir = fs::temp_directory_path() / "pelmor-bench-recount";
  if (fs::exists(dir / "DRH.NSX")) return dir;  // built by an earlier run
  fs::remove_all(dir);
  fs::create_directories(dir);
  (void)DRSTableCreate(dir / "DRS.DBF");
  (void)DRHTableCreate(dir / "DRH.DBF");
  fill(dir / "DRS.DBF", kCustomers, [](xb::Table& t, int i) {
    (void)t.setString("SLM05", key10(i));
    (void)t.setString("SLM07", "2023.01.01");
  });
  fill(dir / "DRH.DBF", kTrips, [](xb::Table& t, int i) {
    char day[16];
    std::snprintf(day, sizeof day, "2024.%02d.%02d", i % 12 + 1, i % 28 + 1);
    (void)t.setString("DRH01", key10((i * 7919) % kCustomers + 1));
    (void)t.setString("DRH04", day);
    (void)t.setInt("DRH11", 15000);
  });
  xb::Table drs, drh;  // the first open builds the indexes
  if (!DRSTableOpen(drs, dir) || !DRHTableOpen(drh, dir)) std::abort();
  return dir;
}

void BM_RecountAMonth(benchmark::State& state) {
  const fs::path dir = makeFolder();
  xb::Table drs, drh;
  if (!DRSTableOpen(drs, dir) || !DRHTableOpen(drh, dir))
    return state.SkipWithError("tables do not open");
  for (auto _ : state) {
    const xb::Status s = recountPeriod(drs, drh, dir, {"2024.05.01", "2024.05.31", {}});
    if (!s) return state.SkipWithError("recount failed");
  }
  uint32_t dormant = 0;
  (void)drs.countWhere(dormantFilter("2024.05.31"), &dormant);
  state.counters["dormant"] = dormant;
}

}  // namespace

BENCHMARK(BM_RecountAMonth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
