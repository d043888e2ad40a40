// The postcode directory at 50,000 rows: FindByAddress as Enter in an
// address field runs it (open, filter, count; many, one and no matches),
// and the rebuild of every row's area code and address text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/postcode/PostcodeLookup.h"
#include "common/postcode/PostcodeMaintenance.h"
#include "data/tables/CodeTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 50000;

std::string cp(const char* utf8) { return cp949::fromUtf8Lossy(utf8); }

// The "no match" notice is answered at once instead of waiting for a click.
class SilentBoxes : public MessagePresenter {
 public:
  bool present(MessageKind, const QString&, const QString&) override { return false; }
};

// Provinces in turn, eighteen districts each, and numbered towns; one town
// ("유일동") stands once.
const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "pelmor-bench-postcode";
    fs::remove_all(d);
    fs::create_directories(d);
    const char* provinces[] = {"서울", "경기", "인천", "강원", "충남", "대전", "충북", "부산",
                               "울산", "대구", "경남", "전남", "광주", "전북", "제주", "경북"};
    xb::Table t;
    if (!POSTCODETableCreate(d / "POSTCODE.DBF").isOk() || !POSTCODETableOpen(t, d).isOk() ||
        !t.lockTable().isOk())
      std::abort();
    for (int i = 0; i < kRows; ++i) {
      char zip[16], gugun[32], dong[32];
      std::snprintf(zip, sizeof zip, "%03d-%03d", 100 + i / 1000 % 900, i % 1000);
      std::snprintf(gugun, sizeof gugun, "%s%d", cp("구").c_str(), i % 18);
      std::snprintf(dong, sizeof dong, "%s%d", cp("동").c_str(), i);
      const std::string sido = cp(provinces[i % 16]);
      const std::string town = i == kRows / 2 ? cp("유일동") : std::string(dong);
      if (!t.appendBlank() || !t.setString("ZIPCODE", zip) || !t.setString("SIDO", sido) ||
          !t.setString("GUGUN", gugun) || !t.setString("DONG", town) ||
          !t.setString("ETC", sido + " " + gugun + " " + town + " ") || !t.commit())
        std::abort();
    }
    (void)t.unlock();
    return d;
  }();
  return dir;
}

void BM_FindByAddress(benchmark::State& state) {
  static const char* const texts[] = {"서울", "유일동", "없는곳"};
  const std::string text = cp(texts[state.range(0)]);
  auto old = setMessagePresenter(std::make_unique<SilentBoxes>());
  PostcodeLookup lookup(POSTCODETableOpen, folder(), [](xb::Table&) { return false; });
  for (auto _ : state) benchmark::DoNotOptimize(lookup.findByAddress(text));
  setMessagePresenter(std::move(old));
  state.SetLabel(state.range(0) == 0 ? "3,125 matches" : state.range(0) == 1 ? "one" : "none");
}
BENCHMARK(BM_FindByAddress)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& state) {
  xb::Table t;
  if (!POSTCODETableOpen(t, folder()).isOk()) std::abort();
  int64_t steps = 0;
  for (auto _ : state) {
    const RebuildReport report = rebuildPostcodes(t, [&steps](uint32_t) { ++steps; });
    if (!report.status || report.done != kRows) std::abort();
  }
  state.counters["rows"] = double(kRows);
  state.counters["gauge steps"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_Rebuild)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
