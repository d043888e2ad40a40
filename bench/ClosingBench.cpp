// Closing a day of 1,000 receptions (half of them shop trips, a third new
// callers) into a data folder of 100,000 customers, 1,000,000 closed trips
// and the ledgers of 2,000 shops over 24 months; and the shop-sales
// recalculation over those closed trips (300,000 of shops). Each close is
// its own unit of work, as at the desk. Per-row times are reported as
// counters (median and worst, milliseconds), with how often a closing
// waited for the disk to flush and how many files it flushed. Run it on two cores of a busy machine:
//   taskset -c 0,1 ClosingBench --benchmark_filter=CloseAll
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "BenchTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "dispatch/closing/LedgerRecalc.h"
#include "dispatch/closing/TripClosing.h"
#include "platform/table/FileHandle.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCustomers = 100000;
constexpr int kClosedTrips = 1000000;
constexpr int kShops = 2000;
constexpr int kMonths = 24;
constexpr int kReceptions = 1000;

std::string phoneOf(int customer) { return mobile010(customer); }

std::string dateOf(int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", 2024 + month / 12, month % 12 + 1, day);
  return text;
}

void ok(const xb::Status& s) {
  if (!s.isOk()) {
    std::fprintf(stderr, "%s\n", s.message().toStdString().c_str());
    std::abort();
  }
}

// The big folder, built once per machine (the marker says it is whole);
// every run works on a copy of its tables.
const fs::path& bigFolder() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / "pelmor-bench-closing";
    if (fs::exists(d / "READY")) return d;
    fs::remove_all(d);
    ok(data::makeDefaultDataFolder(d));
    for (const auto& e : fs::directory_iterator(d))
      if (e.path().extension() == ".NSX") fs::remove(e.path());  // built once, after the rows
    fill(d / "DRM.DBF", kCustomers, [](xb::Table& t, int i) {
      ok(t.setString("SLM05", key10(i)));
      ok(t.setString("SLM01", "CUSTOMER"));
      ok(t.setString("SLM12", phoneOf(i)));
      ok(t.setString("CID12", phoneOf(i)));
    });
    fill(d / "DRS.DBF", kCustomers, [](xb::Table& t, int i) {
      ok(t.setString("SLM05", key10(i)));
      ok(t.setInt("DRS07", 10));
      ok(t.setInt("DRS08", 250000));
    });
    fill(d / "DRH.DBF", kClosedTrips, [](xb::Table& t, int i) {
      ok(t.setString("DRH01", key10(i % kCustomers + 1)));
      ok(t.setString("DRH04", dateOf(i % kMonths, i % 28 + 1)));
      ok(t.setString("DRH30", std::to_string(i)));
      ok(t.setInt("DRH11", 20000 + i % 7 * 1000));
      if (i % 10 < 3) ok(t.setString("DRH13C", key10(i % kShops + 1)));
    });
    ReceptionTables tables;  // the open procedures build every tag
    ok(tables.open(d));
    ShopLedgers ledgers;
    ok(ledgers.open(d));
    RecalcCounts counts;
    ok(recalculateShopLedgers(ledgers, tables.drh, &counts));
    std::FILE* marker = std::fopen((d / "READY").c_str(), "w");
    if (marker) std::fclose(marker);
    return d;
  }();
  return dir;
}

// A copy of the big folder, on disk before the clock starts: the closings'
// flushes then write what the closings wrote, not the copy.
fs::path workingCopy() {
  const fs::path copy = fs::temp_directory_path() / "pelmor-bench-closing-run";
  fs::remove_all(copy);
  fs::copy(bigFolder(), copy, fs::copy_options::recursive);
  for (const auto& e : fs::recursive_directory_iterator(copy)) {
    if (!e.is_regular_file()) continue;
    const int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    (void)::fdatasync(fd);
    ::close(fd);
  }
  return copy;
}

void addReceptions(xb::Table& drd) {
  ok(drd.lockTable());
  for (int i = 1; i <= kReceptions; ++i) {
    ok(drd.appendBlank());
    ok(drd.setString("DRD04", "2025.12.30"));
    ok(drd.setString("DRD30", std::to_string(2512300000 + i)));
    ok(drd.setString("DRD10", "DRIVER"));
    ok(drd.setInt("DRD11", 25000));
    ok(drd.setInt("DRD24", 1000));
    // A third are callers nobody knows; the others are customers by digits.
    ok(drd.setString("DRD12", i % 3 == 0 ? "011" + std::to_string(50000000 + i)
                                         : phoneOf(i * 97 % kCustomers + 1)));
    if (i % 2 == 0) {
      ok(drd.setString("DRD13C", key10(i % kShops + 1)));
      ok(drd.setString("DRD13", "SHOP"));
    }
    ok(drd.commit());
  }
  ok(drd.unlock());
}

void BM_CloseAllOfAThousand(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder = workingCopy();
    ReceptionTables tables;
    ok(tables.open(folder));
    addReceptions(tables.drd);
    ReceptionSettings settings;
    settings.pointType = "2";
    TripClosing closing(tables, settings, [] { return QDateTime::currentDateTime(); });
    ok(closing.open());
    std::vector<double> rows;
    Clock::time_point last = Clock::now();
    const xb::DiskWaits before = xb::diskWaits();
    state.ResumeTiming();
    const CloseAllReport r = closing.closeAll("2025.12.31", [&](int, int) {
      const Clock::time_point now = Clock::now();
      rows.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    });
    state.PauseTiming();
    if (r.closed != kReceptions || r.failed() != 0) std::abort();
    std::sort(rows.begin(), rows.end());
    state.counters["median_row_ms"] = rows[rows.size() / 2];
    state.counters["worst_row_ms"] = rows.back();
    const xb::DiskWaits after = xb::diskWaits();
    state.counters["disk_waits_per_closing"] =
        double(after.waits - before.waits) / double(kReceptions);
    state.counters["files_flushed_per_closing"] =
        double(after.files - before.files) / double(kReceptions);
    state.ResumeTiming();
  }
}

void BM_RecalculateOverAMillionTrips(benchmark::State& state) {
  const fs::path folder = workingCopy();
  ReceptionTables tables;
  ok(tables.open(folder));
  ShopLedgers ledgers;
  ok(ledgers.open(folder));
  for (auto _ : state) {
    RecalcCounts counts;
    ok(recalculateShopLedgers(ledgers, tables.drh, &counts));
    if (counts.trips != kClosedTrips / 10 * 3) std::abort();
  }
}

}  // namespace

BENCHMARK(BM_CloseAllOfAThousand)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RecalculateOverAMillionTrips)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

BENCHMARK_MAIN();
