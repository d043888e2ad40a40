// F12 of a new reception on a local data folder holding 10,000 receptions:
// the number claimed under the reception table's lock, the row appended
// with its 11 tags, the route fare appended and the day's counter moved,
// in one unit of work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/tables/DefaultDataFolder.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/ReceptionSave.h"

namespace {

namespace fs = std::filesystem;

constexpr int kReceptions = 10000;
const char* const kDate = "2026.12.10";

const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "pelmor-bench-reception";
    fs::remove_all(d);
    ReceptionTables t;
    if (!data::makeDefaultDataFolder(d).isOk() || !t.open(d).isOk() || !t.drd.lockTable().isOk())
      std::abort();
    for (int i = 1; i <= kReceptions; ++i) {
      // Earlier days, so the bench's day starts empty.
      const std::string day = "2026.11." + std::to_string(10 + i % 20);
      if (!t.drd.appendBlank().isOk() || !t.drd.setString("DRD04", day).isOk() ||
          !t.drd.setString("DRD30", std::to_string(i)).isOk() || !t.drd.commit().isOk())
        std::abort();
    }
    if (!t.drd.unlock().isOk()) std::abort();
    DayCounts c;
    if (!readDayCounters(t.drl, t.drd, t.drh, kDate, &c).isOk()) std::abort();
    return d;
  }();
  return dir;
}

void BM_NewReceptionSave(benchmark::State& state) {
  ReceptionTables t;
  if (!t.open(folder()).isOk()) std::abort();
  ReceptionSettings s;
  int route = 0;
  for (auto _ : state) {
    ReceptionEntry e;
    e.name = "KIM";
    e.phone = "010-1234-5678";
    e.departure = "STATION";
    e.destination = "R" + std::to_string(++route);  // a new route every time
    e.fare = 15000;
    e.deposit = 15000;
    e.receptionTime = "09:15";
    e.reservationTime = "  :  ";
    std::string number;
    if (!saveNewReception(t, s, kDate, e, {"", "", 0, true}, &number).isOk())
      state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_NewReceptionSave)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
