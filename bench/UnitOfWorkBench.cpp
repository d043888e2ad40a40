// One unit of work the size of a trip closing on a local folder: 8 tables,
// 10 row writes (the reception row edited and removed, the customer card,
// two statistics rows, the closed trip appended, three ledger rows, the
// change-log row appended), each before-image flushed, the rows flushed and
// the intent file removed at commit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/units/UnitOfWork.h"
#include "platform/table/Table.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 1000;
const char* const kTables[] = {"DRD", "DRM", "DRS", "DRH", "PLMM", "PLYQ", "PLYH", "SLEVENT"};
enum { DRD, DRM, DRS, DRH, PLMM, PLYQ, PLYH, SLEVENT, kTableCount };

const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "pelmor-bench-unit";
    fs::remove_all(d);
    fs::create_directories(d);
    const xb::Layout layout = {
        {"NO", 'C', 10}, {"AMT", 'N', 12}, {"CNT", 'N', 10}, {"TEXT", 'C', 40}};
    for (const char* name : kTables) {
      const fs::path file = d / (std::string(name) + ".DBF");
      xb::Table t;
      if (!xb::createTable(file, layout, 4).isOk() ||
          !t.open(file, xb::OpenMode::Exclusive).isOk() ||
          !t.indexTag({"NO", "NO", "", false, false}).isOk())
        std::abort();
      for (int i = 1; i <= kRows; ++i) {
        if (!t.appendBlank().isOk() || !t.setInt("NO", i).isOk() || !t.commit().isOk())
          std::abort();
      }
    }
    return d;
  }();
  return dir;
}

void BM_TripSizedUnit(benchmark::State& state) {
  std::vector<std::unique_ptr<xb::Table>> t;
  for (const char* name : kTables) {
    t.push_back(std::make_unique<xb::Table>());
    if (!t.back()->open(folder() / (std::string(name) + ".DBF")).isOk()) std::abort();
  }
  static uint32_t reception = 0;  // a fresh reception row in every repetition
  for (auto _ : state) {
    ++reception;
    data::UnitOfWork unit(folder());
    unit.lockRow(*t[DRD], reception);
    for (int i = DRM; i < kTableCount; ++i) unit.lockTable(*t[i]);
    const auto add = data::RowChange().add("AMT", 15000).add("CNT", 1);
    bool ok = unit.begin().isOk() && t[DRD]->goTo(reception).isOk() &&
              unit.update(*t[DRD], data::RowChange().setText("TEXT", "closed")).isOk() &&
              unit.remove(*t[DRD]).isOk();
    for (int i : {DRM, DRS, PLMM, PLYQ, PLYH}) {
      ok = ok && t[i]->goTo(reception).isOk() && unit.update(*t[i], add).isOk();
    }
    ok = ok && t[DRS]->goTo(reception + 1).isOk() && unit.update(*t[DRS], add).isOk();
    std::string no;
    ok = ok && unit.appendNumbered(*t[DRH], "NO", add, &no).isOk() &&
         unit.append(*t[SLEVENT], data::RowChange().setText("TEXT", "DRM add")).isOk() &&
         unit.commit().isOk();
    if (!ok) state.SkipWithError("unit failed");
  }
}
BENCHMARK(BM_TripSizedUnit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
