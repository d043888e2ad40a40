// How long a unit of work waits for its locks while three other PCs are busy
// writing: four processes run units over the same three tables for a few
// seconds, each unit holding its locks about 3 ms. A quarter of the units
// take one table whole (as an append or a numbered row needs) and a row of
// each other table, the rest one row of each table. Prints the longest wait
// and the 99th percentile, for the whole-table units and the row units.
//
//   LockWaitBench [seconds per run, default 8]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchTables.h"
#include "data/units/UnitOfWork.h"
#include "platform/table/Table.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProcesses = 4;
constexpr int kRows = 200;
constexpr auto kHold = std::chrono::milliseconds(3);
const char* const kTables[] = {"DRD.DBF", "DRH.DBF", "DRM.DBF"};

void makeTables(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const xb::Layout layout = {{"NO", 'C', 10}, {"CNT", 'N', 10}};
  for (const char* name : kTables) {
    xb::Table t;
    if (!xb::createTable(folder / name, layout, 4).isOk() ||
        !t.open(folder / name, xb::OpenMode::Exclusive).isOk())
      std::abort();
    for (int i = 1; i <= kRows; ++i) {
      if (!t.appendBlank().isOk() || !t.setInt("NO", i).isOk() || !t.commit().isOk())
        std::abort();
    }
  }
}

// One writer: units until `end`; each begin()'s wait in microseconds goes to
// `out`, prefixed "T" for a unit taking a whole table and "R" for rows only.
int runWriter(const fs::path& folder, int id, Clock::time_point end, const fs::path& out) {
  xb::Table t[3];
  for (int i = 0; i < 3; ++i) {
    if (!t[i].open(folder / kTables[i]).isOk()) return 1;
  }
  std::mt19937 random(unsigned(id) * 7919u + 1u);
  std::uniform_int_distribution<int> row(1, kRows), kind(0, 3), table(0, 2);
  std::ofstream log(out);
  int failed = 0;
  while (Clock::now() < end) {
    data::UnitOfWork unit(folder);
    const int whole = kind(random) == 0 ? table(random) : -1;
    uint32_t rows[3];
    for (int i = 0; i < 3; ++i) {
      rows[i] = uint32_t(row(random));
      if (i == whole) {
        unit.lockTable(t[i]);
      } else {
        unit.lockRow(t[i], rows[i]);
      }
    }
    const Clock::time_point asked = Clock::now();
    xb::Status s = unit.begin();
    const auto waited =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked).count();
    log << (whole >= 0 ? 'T' : 'R') << ' ' << waited << '\n';
    for (int i = 0; s && i < 3; ++i) {
      s = t[i].goTo(rows[i]);
      if (s) s = unit.update(t[i], data::RowChange().add("CNT", 1));
    }
    if (s) std::this_thread::sleep_for(kHold);
    if (s) s = unit.commit();
    if (!s) ++failed;
  }
  log << "F " << failed << '\n';
  return 0;
}

struct Figures {
  std::vector<long> waits;
  long failed = 0;
};

void print(const char* what, std::vector<long> w) {
  if (w.empty()) return;
  std::sort(w.begin(), w.end());
  const auto at = [&](double q) { return double(w[size_t(q * double(w.size() - 1))]) / 1000.0; };
  std::printf("%-22s units %6zu  median %7.2f ms  p99 %8.2f ms  longest %8.2f ms\n", what,
              w.size(), at(0.5), at(0.99), double(w.back()) / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 8;
  // Memory-backed when the machine has it: the units' flushes to disk would
  // otherwise hold the locks far longer than the few ms measured here.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path folder = base / ("pelmor-bench-lockwait-" + std::to_string(getpid()));
  makeTables(folder);
  const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  inProcesses(kProcesses,
              [&](int id) { return runWriter(folder, id, end, figuresFile(folder, id)); });
  Figures table, rows;
  long failed = 0;
  readFigures(folder, kProcesses, [&](char kind, long value) {
    if (kind == 'T') table.waits.push_back(value);
    if (kind == 'R') rows.waits.push_back(value);
    if (kind == 'F') failed += value;
  });
  std::vector<long> all = table.waits;
  all.insert(all.end(), rows.waits.begin(), rows.waits.end());
  std::printf("%d processes, %d s, locks held %lld ms per unit, failed units %ld\n", kProcesses,
              seconds, static_cast<long long>(kHold.count()), failed);
  print("whole-table units", table.waits);
  print("row units", rows.waits);
  print("all units", all);
  fs::remove_all(folder);
  return 0;
}
