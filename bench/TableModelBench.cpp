// The grid model over 100,000 rows, natural order (arg 0) and a tag order
// (arg 1): counting the rows, one far row on a fresh model, random rows on
// a model in use, and a scroll through 1,000 consecutive rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "common/grids/TableModel.h"
#include "platform/table/Table.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100000;

const fs::path& tableFile() {
  static const fs::path dbf = [] {
    fs::path dir = fs::temp_directory_path() / "pelmor-bench-tablemodel";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "T.DBF";
    const xb::Layout layout = {
        {"NAME", 'C', 20}, {"TEL", 'C', 14}, {"DAY", 'C', 8}, {"AMOUNT", 'N', 12}};
    xb::Table t;
    if (!xb::createTable(file, layout, 4).isOk() || !t.open(file, xb::OpenMode::Exclusive).isOk() ||
        !t.indexTag({"BYNAME", "NAME", "", false, false}).isOk() || !t.lockTable().isOk())
      std::abort();
    std::mt19937 random(1);
    for (int i = 1; i <= kRows; ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "NAME%08u", unsigned(random() % 100000000));
      if (!t.appendBlank().isOk() || !t.setString("NAME", name).isOk() ||
          !t.setString("TEL", "0311234" + std::to_string(1000 + i % 9000)).isOk() ||
          !t.setString("DAY", "20240506").isOk() || !t.setInt("AMOUNT", i * 1000).isOk() ||
          !t.commit().isOk())
        std::abort();
    }
    (void)t.unlock();
    return file;
  }();
  return dbf;
}

std::vector<TableColumn> columns() {
  return {{"NAME", "name"},
          {"TEL", "tel", 14, WidthUnit::Characters, Qt::AlignLeft, formatPhone},
          {"DAY", "day", 10, WidthUnit::Characters, Qt::AlignLeft, formatDate},
          {"AMOUNT", "amount", 12, WidthUnit::Characters, Qt::AlignRight, formatNumber}};
}

// The model over the table in the benchmark's order.
struct Grid {
  xb::Table table;
  TableModel model{table, columns()};
  explicit Grid(const benchmark::State& state) {
    if (!table.open(tableFile()).isOk()) std::abort();
    if (state.range(0) == 1) table.setOrder("BYNAME");
    model.refresh();
  }
  void readRow(int row) const {
    for (int c = 0; c < model.columnCount(); ++c)
      benchmark::DoNotOptimize(model.data(model.index(row, c), Qt::DisplayRole));
  }
  // Untimed: forgets every row read and picks a row below `end`.
  int restart(benchmark::State& state, std::mt19937& random, int end) {
    state.PauseTiming();
    model.refresh();
    int row = int(random() % uint32_t(end));
    state.ResumeTiming();
    return row;
  }
};

void BM_Refresh(benchmark::State& state) {
  Grid grid(state);
  for (auto _ : state) {
    grid.model.refresh();
    benchmark::DoNotOptimize(grid.model.rowCount());
  }
}
BENCHMARK(BM_Refresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first jump of a freshly refreshed model: nothing read yet.
void BM_FarRowOnFreshModel(benchmark::State& state) {
  Grid grid(state);
  std::mt19937 random(2);
  for (auto _ : state) grid.readRow(grid.restart(state, random, kRows));
}
BENCHMARK(BM_FarRowOnFreshModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Random rows on a model in use: rows read before shorten later walks.
void BM_RandomRowInUse(benchmark::State& state) {
  Grid grid(state);
  std::mt19937 random(3);
  for (auto _ : state) grid.readRow(int(random() % kRows));
}
BENCHMARK(BM_RandomRowInUse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1,000 consecutive rows from a random start on a fresh model, the jump to
// the start included.
void BM_Scroll1000(benchmark::State& state) {
  Grid grid(state);
  std::mt19937 random(4);
  for (auto _ : state) {
    int start = grid.restart(state, random, kRows - 1000);
    for (int row = start; row < start + 1000; ++row) grid.readRow(row);
  }
}
BENCHMARK(BM_Scroll1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
