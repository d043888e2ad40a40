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

#include "platform/table/DbfFormat.h"
#include "platform/table/FileHandle.h"
#include "platform/table/Table.h"

namespace {

using Clock = std::chrono::steady_clock;

const xb::Layout kLayout = {
    {"DRH01", 'C', 10, 0}, {"DRH02", 'C', 10, 0},  {"DRH03", 'C', 26, 0}, {"DRH04", 'C', 10, 0},
    {"DRH05", 'C', 5, 0},  {"DRH06", 'C', 12, 0},  {"DRM01", 'C', 40, 0}, {"DRH07", 'C', 5, 0},
    {"DRH08", 'C', 12, 0}, {"DRH09", 'C', 5, 0},   {"DRH10", 'C', 10, 0}, {"DRH11", 'N', 7, 0},
    {"DRH12", 'C', 14, 0}, {"DRH13C", 'C', 10, 0}, {"DRH13", 'C', 24, 0}, {"DRH14", 'N', 7, 0},
    {"DRH15", 'C', 5, 0},  {"DRH16", 'C', 10, 0},  {"DRH20", 'C', 1, 0},  {"DRH21", 'M', 10, 0},
    {"DRH22", 'C', 10, 0}, {"DRH23", 'N', 7, 0},   {"DRH24", 'N', 7, 0},  {"DRH25", 'M', 10, 0},
    {"DRH30", 'C', 10, 0}, {"DRH31", 'C', 14, 0},  {"DRH40", 'C', 10, 0}, {"DRH41", 'C', 2, 0},
    {"CID12", 'C', 13, 0},
};

const std::vector<xb::TagDef> kTags = {
    {"DRH01", "DRH01+DRH04", "", false, false},
    {"DRH04", "DRH04", "", false, false},
    {"DRH10", "DRH10+DRH04+DRH15", "", false, false},
    {"DRH13C", "DRH13C", "!EMPTY(DRH13C)", false, false},
    {"DRH20", "DRH20", "", false, false},
    {"DRH06", "DRH06", "!EMPTY(DRH06)", false, false},
    {"DRH15", "DRH15", "", false, false},
    {"DRH40", "DRH40", "!EMPTY(DRH40)", false, false},
    {"CID12", "CID12", "!EMPTY(CID12)", false, false},
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU seconds of the whole process (all threads): on a busy machine the
// wall-clock figures include time spent waiting for a processor.
double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::string pad(std::string s, size_t width, bool right = false) {
  if (s.size() >= width) return s.substr(0, width);
  return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

// A plausible closed trip for row i, of the five years 2020 to 2024, so one
// month holds about as many trips as in the office's own files.
std::string tripRow(uint32_t i, std::mt19937& gen) {
  auto pick = [&](int n) { return int(gen() % uint32_t(n)); };
  char date[11];
  std::snprintf(date, sizeof date, "%04d.%02d.%02d", 2020 + pick(5), 1 + pick(12), 1 + pick(28));
  char time[6];
  std::snprintf(time, sizeof time, "%02d:%02d", pick(24), pick(60));
  std::string v[29];
  v[0] = pad(std::to_string(1 + pick(50000)), 10, true);
  v[1] = "CUSTOMER" + std::to_string(i % 100);
  v[3] = date;
  v[4] = time;
  v[5] = pick(3) ? "PLACE" + std::to_string(pick(500)) : "";
  v[10] = "DRIVER" + std::to_string(pick(80));
  v[11] = pad(std::to_string(pick(90000)), 7, true);
  v[13] = pick(4) ? "" : pad(std::to_string(1 + pick(3000)), 10, true);
  v[16] = time;
  v[18] = pick(20) ? " " : "Y";
  v[26] = pick(10) ? "" : pad(std::to_string(1 + pick(50000)), 10, true);
  v[28] = pick(5) ? "010" + std::to_string(10000000 + pick(89999999)) : "";
  std::string row = " ";
  for (size_t f = 0; f < kLayout.size(); ++f) {
    bool number = kLayout[f].type == 'N';
    row += pad(v[f], size_t(kLayout[f].width), number);
  }
  return row;
}

// Writes a DRH table of n generated rows straight into the file.
void generate(const std::filesystem::path& path, uint32_t n) {
  if (!xb::createTable(path, kLayout, 50)) std::abort();
  xb::FileHandle f;
  if (!xb::FileHandle::open(path, false, &f)) std::abort();
  xb::DbfHeader h;
  h.fields = kLayout;
  if (!xb::completeHeader(&h)) std::abort();
  std::mt19937 gen(42);
  std::string chunk;
  uint64_t at = h.headerLength;
  for (uint32_t i = 1; i <= n; ++i) {
    chunk += tripRow(i, gen);
    if (chunk.size() > (8u << 20) || i == n) {
      if (!f.writeAt(at, chunk)) std::abort();
      at += chunk.size();
      chunk.clear();
    }
  }
  if (!f.writeAt(at, std::string(1, xb::kDbfFileEnd))) std::abort();
  if (!f.writeAt(1, xb::encodeDbfCountAndDate(n, 2024, 3, 1))) std::abort();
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
