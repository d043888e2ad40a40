// Speed of the table engine on a generated closed-trip table (the DRH
// layout and its nine tags): tag builds at 100k and 1M rows, random seeks,
// appends with every tag kept (with and without memo texts), and one
// month's trips under a filter over 1M rows, counted and walked in natural
// and in tag order. Prints one line per figure.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TripTable.h"
#include "platform/table/Table.h"

namespace {

using triptable::generate;
using triptable::kLayout;
using triptable::kTags;
using triptable::pad;
using triptable::tripRow;

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU seconds of the whole process (all threads): on a busy machine the
// wall-clock figures include time spent waiting for a processor.
double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Took {
  double wall, cpu;
};

Took buildTags(const std::filesystem::path& path) {
  auto start = Clock::now();
  double cpu = cpuSeconds();
  xb::Table t;
  if (!t.open(path, xb::OpenMode::Exclusive)) std::abort();
  for (const auto& tag : kTags) {
    if (!t.indexTag(tag)) std::abort();
  }
  t.close();
  return {seconds(Clock::now() - start), cpuSeconds() - cpu};
}

struct Spread {
  double median, mean, p99;
};

Spread spread(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  double sum = 0;
  for (double v : us) sum += v;
  return {us[us.size() / 2], sum / double(us.size()), us[us.size() * 99 / 100]};
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder =
      argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "pelmor-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto small = folder / "DRH100K.DBF";
  auto large = folder / "DRH.DBF";

  generate(small, 100000);
  generate(large, 1000000);
  Took b100k = buildTags(small);
  Took b1m = buildTags(large);
  std::printf("build 9 tags, 100k rows:   %.3f s wall, %.3f s cpu\n", b100k.wall, b100k.cpu);
  std::printf(
      "build 9 tags, 1M rows:     %.3f s wall, %.3f s cpu (cpu ratio %.1f; n log n: %.1f)\n",
      b1m.wall, b1m.cpu, b1m.cpu / b100k.cpu, 10.0 * std::log2(1e6) / std::log2(1e5));

  xb::Table t;
  if (!t.open(large)) std::abort();
  auto openStart = Clock::now();
  xb::Table second;
  if (!second.open(large)) std::abort();
  second.close();
  // Reopening in a fresh cursor shares the loaded tags; time a cold load too.
  std::printf("open (tags shared in process): %.6f s\n", seconds(Clock::now() - openStart));

  t.setOrder(std::string_view("DRH01"));
  std::mt19937 gen(7);
  std::vector<double> seekUs;
  seekUs.reserve(100000);
  int hits = 0;
  for (int i = 0; i < 100000; ++i) {
    std::string key = pad(std::to_string(1 + gen() % 50000), 10, true);
    auto s0 = Clock::now();
    if (!t.seek(key)) std::abort();
    seekUs.push_back(seconds(Clock::now() - s0) * 1e6);
    hits += t.found();
  }
  Spread sk = spread(seekUs);
  std::printf("100k random seeks:         median %.2f us, mean %.2f us, p99 %.2f us (%d found)\n",
              sk.median, sk.mean, sk.p99, hits);

  // Appends `n` generated rows, each with its fields set one by one and
  // `memos` (field, text of row i) when given; the time of each append.
  std::mt19937 rowGen(9);
  using MemoText = std::string (*)(uint32_t i);
  auto appendRows = [&](uint32_t n, std::vector<std::pair<const char*, MemoText>> memos) {
    std::vector<double> us;
    us.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      std::string row = tripRow(i, rowGen);
      auto a0 = Clock::now();
      if (!t.appendBlank()) std::abort();
      size_t off = 1;
      for (const auto& f : kLayout) {
        std::string v = row.substr(off, size_t(f.width));
        off += size_t(f.width);
        if (f.type == 'M' || v.find_first_not_of(' ') == std::string::npos) continue;
        if (!t.setString(f.name, v)) std::abort();
      }
      for (const auto& [field, text] : memos) {
        if (!t.setMemo(field, text(i))) std::abort();
      }
      if (!t.unlock()) std::abort();
      us.push_back(seconds(Clock::now() - a0) * 1e6);
    }
    return spread(us);
  };
  Spread ap = appendRows(100000, {});
  std::printf("100k appends, 9 tags kept: median %.2f us, mean %.2f us, p99 %.2f us\n", ap.median,
              ap.mean, ap.p99);
  // The same appends with both memo fields filled: a trip note and a longer
  // remark, as the reception desk writes them.
  Spread am = appendRows(
      20000, {{"DRH21", [](uint32_t i) { return "NOTE: CALL BACK AT THE GATE" + std::to_string(i); }},
              {"DRH25", [](uint32_t) { return std::string(300, 'M'); }}});
  std::printf("20k appends with 2 memos:  median %.2f us, mean %.2f us, p99 %.2f us\n", am.median,
              am.mean, am.p99);

  // One month's trips, as the filtered lists, archive searches and reports
  // walk them: counted, then walked with goTop/skip, in natural order and in
  // an order unrelated to the filtered field.
  const char* month = "DRH04 = \"2023.05\"";
  for (std::string_view order : {std::string_view(), std::string_view("DRH01")}) {
    std::string name = order.empty() ? "natural order" : "tag " + std::string(order);
    if (!t.setFilter("")) std::abort();
    t.setOrder(order);
    uint32_t count = 0;
    auto c0 = Clock::now();
    if (order.empty()) {
      if (!t.countWhere(month, &count)) std::abort();
    } else {
      if (!t.setFilter(month)) std::abort();
      count = t.keyCount();
    }
    double counted = seconds(Clock::now() - c0);
    if (!t.setFilter(month)) std::abort();
    auto w0 = Clock::now();
    double cpu = cpuSeconds();
    uint32_t walked = 0;
    if (!t.goTop()) std::abort();
    while (!t.eof()) {
      ++walked;
      if (!t.skip(1)) std::abort();
    }
    double walkedFor = seconds(Clock::now() - w0);
    std::printf("%s, %u rows, %s: count %.3f s (%u pass), walk %.3f s wall, %.3f s cpu (%u rows)\n",
                month, t.recCount(), name.c_str(), counted, count, walkedFor, cpuSeconds() - cpu,
                walked);
  }
  t.close();
  std::filesystem::remove_all(folder);
  return 0;
}
