// The multi-criteria customer selection over 100,000 customers and their
// statistics rows: the customer phase on a name marking 10,000, the
// statistics phase on the trip count marking 50,000, and the address
// condition, which no index serves.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchTables.h"
#include "customers/selection/GuestScopeConditions.h"
#include "customers/selection/GuestScopeRun.h"
#include "customers/selection/SelectionMark.h"
#include "data/tables/CustomerTables.h"
#include "platform/CodePage.h"

namespace {

namespace fs = std::filesystem;

// Times a customer selection with one criterion set, on two generated tables that share the SLM05
// keys. Each benchmark passes its criterion to runScope, which opens the tables and builds the
// condition texts before the timing loop. The loop then clears the filter, draws a token and runs
// the selection, so all three steps count towards the time. The tables stay on disk between runs.
constexpr int kCustomers = 100000;

// Source literals are UTF-8, so rows and criteria both pass through here to be compared as the
// same CP949 bytes.
std::string cp(const char* utf8) { return cp949::fromUtf8Lossy(utf8); }

fs::path makeFolder() {
  const fs::path dir = fs::temp_directory_path() / "pelmor-bench-guestscope";
  // The index file stands for a finished folder; without it everything is deleted and rebuilt.
  // After changing the generated rows or kCustomers, delete the folder by hand, or the old tables
  // are used again.
  if (fs::exists(dir / "DRS.NSX")) return dir;  // built by an earlier run
  fs::remove_all(dir);
  fs::create_directories(dir);
  (void)DRMTableCreate(dir / "DRM.DBF");
  (void)DRSTableCreate(dir / "DRS.DBF");
  const std::string first[] = {cp("김"), cp("이"), cp("박"), cp("최"), cp("정"),
                               cp("강"), cp("조"), cp("윤"), cp("장"), cp("임")};
  const std::string address = cp("서울성북구창1동");
  fill(dir / "DRM.DBF", kCustomers, [&](xb::Table& t, int i) {
    (void)t.setString("SLM05", key10(i));
    (void)t.setString("SLM01", first[i % 10] + cp("철수"));
    (void)t.setString("SLM22", address + std::to_string(i % 1000));
  });
  // Odd rows get 10 trips and even rows 0, so the range 1 to 999999 takes half of them.
  fill(dir / "DRS.DBF", kCustomers, [&](xb::Table& t, int i) {
    (void)t.setString("SLM05", key10(i));
    (void)t.setInt("DRS07", i % 2 ? 10 : 0);
  });
  xb::Table drm, drs;  // the first open builds the indexes
  if (!DRMTableOpen(drm, dir) || !DRSTableOpen(drs, dir)) std::abort();
  return dir;
}

void runScope(benchmark::State& state, ScopeKey key, const std::string& from,
              const std::string& to) {
  const fs::path dir = makeFolder();
  xb::Table drm, drs;
  if (!DRMTableOpen(drm, dir) || !DRSTableOpen(drs, dir))
    return state.SkipWithError("tables do not open");
  GuestScopeSettings s;
  s[key] = {true, from, to};
  ScopeTexts texts;
  if (!buildScopeTexts(normalizeGuestScope(s), &texts)) return state.SkipWithError("texts");
  for (auto _ : state) {
    (void)drm.setFilter("");
    GuestScopeRun run;
    run.customers = &drm;
    run.statistics = &drs;
    // A fresh token, as the opener draws it: marks of earlier runs lapse.
    if (!drawSelectionToken(drm, kCustomerTokenDigits, &run.selectionToken))
      return state.SkipWithError("token");
    run.progress = [](int, int) {};
    if (!runGuestScope(run, texts)) return state.SkipWithError("run failed");
    // Adds up the marks of both phases, so a change in what gets selected shows beside the time.
    state.counters["marked"] = run.markedByStatistics + run.markedByCustomers;
  }
}

void BM_NamePrefixMarks10k(benchmark::State& state) {
  runScope(state, ScopeKey::SLM01, cp("김"), "");
}
void BM_TripCountMarks50k(benchmark::State& state) {
  runScope(state, ScopeKey::DRS07, "1", "999999");
}
void BM_AddressContains(benchmark::State& state) {
  // Matches addresses whose number is 99 or 990 to 999: 11 in each 1,000, or 1,100 customers.
  runScope(state, ScopeKey::SLM22, cp("창1동99"), "");
}

}  // namespace

BENCHMARK(BM_NamePrefixMarks10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TripCountMarks50k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddressContains)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
