// Speed of filter expressions evaluated over a million raw rows in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/table/Expression.h"

namespace {

// Compiles a filter text once against a fixed layout, then times testing it on each row of one
// shared buffer. rows() fills that buffer on first use, before the timing loop, and later filters
// reuse it. Fields sit at fixed byte offsets, so this layout, kRowSize and the offsets in rows()
// must change together.
const xb::Layout kLayout = {{"DRD04", 'C', 10, 0}, {"DRD10", 'C', 10, 0}, {"CID12", 'C', 13, 0},
                            {"DRD11", 'N', 8, 0},  {"DRD20", 'C', 1, 0},  {"DRD13", 'C', 120, 0}};
constexpr size_t kRowSize = 1 + 10 + 10 + 13 + 8 + 1 + 120;
constexpr size_t kRows = 1000000;

const std::vector<char>& rows() {
  static const std::vector<char> data = [] {
    std::vector<char> d(kRows * kRowSize, ' ');
    for (size_t i = 0; i < kRows; ++i) {
      char* r = d.data() + i * kRowSize;
      const std::string date =
          "2024.0" + std::to_string(1 + i % 9) + "." + std::to_string(10 + i % 20);
      const std::string phone = "0" + std::to_string(10000000000 + i * 7919 % 900000000);
      const std::string fare = std::to_string(3000 + i % 50 * 100);
      date.copy(r + 1, 10);
      phone.copy(r + 1 + 20, 13);
      // Right-aligns the fare in DRD11, which covers offsets 34 to 41: "3000" lands at 38 to 41
      // behind four blanks.
      fare.copy(r + 1 + 33 + 8 - fare.size(), fare.size());
    }
    return d;
  }();
  return data;
}

void filter(benchmark::State& state, const char* text) {
  xb::Expression e;
  if (!xb::Expression::compile(text, kLayout, &e).isOk()) {
    state.SkipWithError("compile failed");
    return;
  }
  const std::vector<char>& data = rows();
  for (auto _ : state) {
    size_t hits = 0;
    for (size_t i = 0; i < kRows; ++i) hits += e.test(data.data() + i * kRowSize);
    benchmark::DoNotOptimize(hits);
  }
}

BENCHMARK_CAPTURE(filter, prefix, "DRD04 = \"2024.03\"")->Unit(benchmark::kMillisecond);
// Months 2 to 5 pass (4 of 9), and fares from 3600 up (44 of 50), so about 39% of rows match.
BENCHMARK_CAPTURE(filter, period,
                  "!Deleted() .and. (DRD04 >= '2024.02.01' .and. DRD04 <= '2024.05.31') .and. "
                  "DRD20=\" \" .and. DRD11 > 3500")
    ->Unit(benchmark::kMillisecond);
// rows() leaves DRD13 blank, so no row contains the text.
BENCHMARK_CAPTURE(filter, contains, "\"xyz\" $ DRD13 .and. !deleted()")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
