// What a partner-shop operator's Enter costs over 20,000 shops: the quick
// search by name, by telephone and by last four digits (item 1), by address
// (item 2), and the duplicate-telephone warning of a new shop; median and
// worst of 50 runs each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "RunTimes.h"
#include "customers/shops/ShopSearch.h"
#include "customers/shops/ShopWarnings.h"
#include "data/tables/ShopTables.h"
#include "platform/CodePage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShops = 20000;

// Pads with spaces on the left to ten columns, so shop 7 becomes nine spaces and "7".
std::string shopNumber(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d", n);
  return text;
}

// Pads with zeros to eight digits after the "02", so the text has ten characters: shop 398 gives
// "0200000398".
std::string shopPhone(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "02%08d", n);
  return text;
}

// Starts from an empty folder, so rows left by an earlier run can't add to the count. The rows go
// in first and the tags are built over them at the end; a failed step aborts, as times over a
// partial table would mean nothing.
fs::path makeShopFolder() {
  fs::path dir = fs::temp_directory_path() / "pelmor-bench-shops";
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!SLCTableCreate(dir / "SLC.DBF").isOk()) std::abort();
  xb::Table t;
  if (!t.open(dir / "SLC.DBF", xb::OpenMode::Exclusive).isOk() || !t.lockTable().isOk())
    std::abort();
  const std::string shop = cp949::fromUtf8Lossy("식당");
  const std::string street = cp949::fromUtf8Lossy("서울중구sk빌딩");
  for (int i = 1; i <= kShops; ++i) {
    if (!t.appendBlank().isOk()) std::abort();
    // The last four digits repeat after 10,000 shops: 398 and 10398 both store "0398", so each
    // ending belongs to two shops.
    const std::string phone = shopPhone(i);
    (void)t.setString("SLM05", shopNumber(i));
    (void)t.setString("SLM01", shop + std::to_string(i));
    (void)t.setString("CID27", phone);
    (void)t.setString("SLM27N", phone.substr(phone.size() - 4));
    (void)t.setString("SLM66", street + std::to_string(i));
    if (!t.commit().isOk()) std::abort();
  }
  (void)t.unlock();
  // The fill held the table exclusively, so it is closed before the open procedure opens it again.
  t.close();
  xb::Table build;  // the open procedure builds the tags
  if (!SLCTableOpen(build, dir).isOk()) std::abort();
  return dir;
}

// The static folder is filled on the first call and shared by the later benchmarks, outside the
// timed loop. Each benchmark opens the table for itself.
void measure(benchmark::State& state, const std::function<void(xb::Table&, int)>& enter) {
  static const fs::path dir = makeShopFolder();
  xb::Table slc;
  if (!SLCTableOpen(slc, dir).isOk()) {
    state.SkipWithError("SLC does not open");
    return;
  }
  RunTimes times;
  for (auto _ : state) {
    times.clear();
    // Steps through the table so that no shop repeats: run 0 takes shop 1, run 1 shop 398, run 49
    // shop 19454.
    for (int run = 0; run < 50; ++run) times.time([&] { enter(slc, run * 397 % kShops + 1); });
  }
  times.report(state);
}

// Resetting the filter happens inside the timed run, so its cost counts too.
void search(xb::Table& slc, ShopSearchItem item, const std::string& text) {
  ShopSearchResult r;
  if (!runShopSearch(slc, item, text, &r).isOk()) std::abort();
  (void)slc.setFilter("");
}

void BM_QuickSearchName(benchmark::State& state) {
  measure(state, [](xb::Table& slc, int n) {
    search(slc, ShopSearchItem::Names, cp949::fromUtf8Lossy("식당") + std::to_string(n));
  });
}
void BM_QuickSearchPhone(benchmark::State& state) {
  measure(state, [](xb::Table& slc, int n) { search(slc, ShopSearchItem::Names, shopPhone(n)); });
}
// Dropping six characters leaves the ending: "0200000398" becomes "0398".
void BM_QuickSearchLastFour(benchmark::State& state) {
  measure(state, [](xb::Table& slc, int n) {
    search(slc, ShopSearchItem::Names, shopPhone(n).substr(6));
  });
}
void BM_QuickSearchAddress(benchmark::State& state) {
  measure(state, [](xb::Table& slc, int n) {
    search(slc, ShopSearchItem::Address, "SK" + std::to_string(n));
  });
}
// The number asked for is always one already stored. DoNotOptimize keeps the otherwise unused
// result from being optimised away.
void BM_DuplicatePhoneWarning(benchmark::State& state) {
  measure(state, [](xb::Table& slc, int n) {
    benchmark::DoNotOptimize(shopPhoneWarning(slc, shopPhone(n)));
  });
}

// One iteration already makes 50 runs, so the count is fixed instead of left to the library.
BENCHMARK(BM_QuickSearchName)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchPhone)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchLastFour)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchAddress)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DuplicatePhoneWarning)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
