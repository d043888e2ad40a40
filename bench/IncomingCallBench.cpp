// One incoming call from frame to caller-ID log row (with the card built),
// over 100,000 customers and 10,000 partner shops: median and worst of
// 1,000 calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "BenchTables.h"
#include "RunTimes.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "dispatch/callerid/CidFrameParser.h"
#include "dispatch/callerid/IncomingCall.h"
#include "platform/CodePage.h"

namespace {

namespace fs = std::filesystem;

// Feeds generated caller-ID frames through a parser and logs each call it yields, timing every
// frame separately. The folder is rebuilt on each run, so the log table starts empty, and it is
// made before the timing loop. Callers rotate between customer, shop and unknown numbers, built by
// the same function that filled the tables, so the digits must agree on both sides.
std::string number(const char* area, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%08d", area, n);
  return text;
}
fs::path makeFolder() {
  fs::path dir = fs::temp_directory_path() / "pelmor-bench-cid";
  fs::remove_all(dir);
  fs::create_directories(dir);
  (void)SLCTableCreate(dir / "SLC.DBF");
  (void)DRMTableCreate(dir / "DRM.DBF");
  (void)DRSTableCreate(dir / "DRS.DBF");
  (void)CIDLOGTableCreate(dir / "CIDLOG.DBF");
  const std::string name = cp949::fromUtf8Lossy("홍길동");
  fill(dir / "DRM.DBF", 100000, [&](xb::Table& t, int i) {
    (void)t.setString("SLM05", key10(i));
    (void)t.setString("SLM01", name);
    (void)t.setString("CID12", number("010", i));
    (void)t.setString("CID27", number("031", i));
  });
  fill(dir / "DRS.DBF", 100000, [&](xb::Table& t, int i) {
    (void)t.setString("SLM05", key10(i));
    (void)t.setInt("DRS07", i % 50);
  });
  fill(dir / "SLC.DBF", 10000, [&](xb::Table& t, int i) {
    (void)t.setString("SLM05", key10(i));
    (void)t.setString("CID27", number("02", i));
  });
  return dir;
}

void BM_IncomingCall(benchmark::State& state) {
  static const fs::path dir = makeFolder();
  CidTables tables;
  if (!tables.open(dir).isOk()) {
    state.SkipWithError("tables do not open");
    return;
  }
  auto parser = makeCidFrameParser(5, {"COM1", {"TEL1", "TEL2", "TEL3", "TEL4"}});
  IncomingCallContext context{"2024.05.06", "09:00:00", "", true};
  // The fixed seed gives the same sequence of callers on each run, which keeps the figures
  // comparable.
  std::mt19937 random(7);
  RunTimes times;
  for (auto _ : state) {
    times.clear();
    for (int call = 0; call < 1000; ++call) {
      int n = int(random() % 100000) + 1;
      // Shop numbers wrap into 1 to 10000 to stay within the 10,000 shops: n = 25000 gives 5001.
      std::string caller = call % 3 == 0   ? number("010", n)
                           : call % 3 == 1 ? number("02", n % 10000 + 1)
                                           : number("051", n);  // nobody's
      // The literal is split after \x02 because a hex escape takes every hex digit that follows:
      // "\x021-" would begin with the single byte 0x21. For n = 5 a customer's frame is 0x02,
      // "1-01000000005", 0x03.
      std::string frame =
          "\x02"
          "1-" +
          caller + "\x03";
      // Covers parsing and logging; drawing the number and building the frame stay outside the
      // measured time.
      times.time([&] {
        for (const CidCall& c : parser->feed(frame)) {
          context.label = c.label;
          benchmark::DoNotOptimize(logIncomingCall(tables, context, c.number));
        }
      });
    }
  }
  times.report(state);
}
BENCHMARK(BM_IncomingCall)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
