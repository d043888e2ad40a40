// Speed of the closed-trip table's index (DRH layout, its 9 tags) in two
// parts. The room part measures the NSX index pages alone, below any table,
// on generated keys: building the 9 tags, opening the file, a seek on
// DRH01, a month counted and walked through DRH04, and appends with all 9
// tags kept, with the open's resident growth. The engine part
// (IndexEngineBench.h) measures the same through xb::Table on a generated
// table. Usage: IndexBench [ROWS [room|engine]] (1,000,000 rows and both
// parts by default); on two cores with `taskset -c 0,1`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <QTemporaryDir>

#include "platform/table/index/nsx/NsxBuild.h"
#include "IndexEngineBench.h"
#include "platform/table/index/nsx/NsxFile.h"
#include "platform/table/index/nsx/NsxTree.h"

namespace fs = std::filesystem;
using namespace xb::nsx;
using indexbench::Clock;
using indexbench::msSince;
using indexbench::must;
using indexbench::residentKb;

namespace {

struct TagShape {
  const char* name;
  const char* key;
  const char* condition;
  int length;
};

// The DRH tags: name, key, FOR condition, key length.
const TagShape kTags[] = {
    {"DRH01", "DRH01+DRH04", "", 20}, {"DRH04", "DRH04", "", 10},
    {"DRH10", "DRH10+DRH04+DRH15", "", 25}, {"DRH13C", "DRH13C", "!EMPTY(DRH13C)", 10},
    {"DRH20", "DRH20", "", 1}, {"DRH06", "DRH06", "!EMPTY(DRH06)", 12},
    {"DRH15", "DRH15", "", 5}, {"DRH40", "DRH40", "!EMPTY(DRH40)", 10},
    {"CID12", "CID12", "!EMPTY(CID12)", 13},
};
constexpr size_t kTagCount = std::size(kTags);

std::string padded(std::string s, int width) {
  s.resize(size_t(width), ' ');
  return s;
}

// The 9 keys of trip `i` (empty: not in the tag), dated through 2024 in
// the order trips close.
std::vector<std::string> tripKeys(uint32_t i, uint32_t rows, std::mt19937& gen) {
  char date[16];
  const uint32_t day = uint32_t(uint64_t(i) * 365 / (uint64_t(rows) + 1));
  std::snprintf(date, sizeof date, "2024-%02u-%02u", 1 + day / 31 % 12, 1 + day % 28);
  const std::string phone = padded("010" + std::to_string(10000000 + gen() % 90000000), 13);
  const std::string drh01 = padded(std::to_string(1000000 + gen() % 200000), 10);
  const std::string driver = padded(std::to_string(1 + gen() % 400), 10);
  const std::string car = padded(std::to_string(1 + gen() % 900), 5);
  std::vector<std::string> k(kTagCount);
  k[0] = drh01 + date;
  k[1] = date;
  k[2] = driver + date + car;
  if (gen() % 3 == 0) k[3] = padded(std::to_string(gen() % 5000), 10);
  k[4] = std::string(1, "0123"[gen() % 4]);
  if (gen() % 2 == 0) k[5] = padded(std::to_string(gen() % 100000), 12);
  k[6] = car;
  if (gen() % 10 == 0) k[7] = padded(std::to_string(gen() % 3000), 10);
  if (gen() % 2 == 0) k[8] = phone;
  return k;
}

std::vector<NewTag> newTags() {
  std::vector<NewTag> tags;
  for (const TagShape& t : kTags) {
    TagHeader h;
    h.keyLength = t.length;
    h.key = t.key;
    h.condition = t.condition;
    tags.push_back({t.name, h});
  }
  return tags;
}

std::vector<Tree> treesOf(NsxFile* file) {
  std::vector<Tree> trees;
  for (size_t t = 0; t < file->header().tags.size(); ++t) {
    TagHeader h;
    uint32_t at = 0;
    must(file->tag(t, &h, &at), "tag");
    trees.emplace_back(file, at, h);
  }
  return trees;
}

void roomPart(uint32_t rows) {
  QTemporaryDir dir;
  const fs::path path = fs::path(dir.path().toStdString()) / "DRH.NSX";

  // Keys of every row per tag (what a build reads from the rows).
  std::mt19937 gen(42);
  std::vector<std::vector<Entry>> entries(kTagCount);
  for (uint32_t r = 1; r <= rows; ++r) {
    std::vector<std::string> k = tripKeys(r, rows, gen);
    for (size_t t = 0; t < kTagCount; ++t) {
      if (!k[t].empty()) entries[t].push_back({std::move(k[t]), r});
    }
  }

  // Each tag sorted on its own thread, two at a time, as the engine does
  // before it writes the file.
  auto start = Clock::now();
  std::vector<std::thread> sorters;
  for (size_t t = 0; t < kTagCount; ++t) {
    sorters.emplace_back([&entries, t] {
      std::sort(entries[t].begin(), entries[t].end(), [](const Entry& a, const Entry& b) {
        return compareEntry(a.key, a.recNo, b.key, b.recNo) < 0;
      });
    });
    if (sorters.size() == 2) {
      for (auto& s : sorters) s.join();
      sorters.clear();
    }
  }
  for (auto& s : sorters) s.join();
  const double sortMs = msSince(start);
  std::vector<SortedKeys> sorted(kTagCount);
  std::vector<const SortedKeys*> lists;
  for (size_t t = 0; t < kTagCount; ++t) {
    sorted[t].width = kTags[t].length;
    for (const Entry& e : entries[t]) {
      sorted[t].keys.insert(sorted[t].keys.end(), e.key.begin(), e.key.end());
      sorted[t].recNos.push_back(e.recNo);
    }
    lists.push_back(&sorted[t]);
  }
  start = Clock::now();
  must(writeIndexFile(path, newTags(), lists, rows, 2), "write");
  const double writeMs = msSince(start);
  sorted.clear();
  sorted.shrink_to_fit();
  const std::vector<Entry> drh01 = entries[0];
  entries.clear();
  entries.shrink_to_fit();

  const long before = residentKb();
  start = Clock::now();
  NsxFile file;
  must(NsxFile::open(path, &file), "open");
  std::vector<Tree> trees = treesOf(&file);
  const double openMs = msSince(start);
  const long openKb = residentKb() - before;

  // Seeks of random DRH01 keys, through the page cache as a desk does.
  Cursor seek(&trees[0]);
  const int seeks = 100000;
  start = Clock::now();
  for (int i = 0; i < seeks; ++i) {
    const Entry& e = drh01[gen() % drh01.size()];
    must(seek.seek(e.key), "seek");
  }
  const double seekUs = msSince(start) * 1000 / seeks;

  // Seeks of the first 10 bytes of random DRH01 keys.
  start = Clock::now();
  for (int i = 0; i < seeks; ++i) {
    const Entry& e = drh01[gen() % drh01.size()];
    must(seek.seekPrefix(std::string_view(e.key).substr(0, 10)), "seek");
  }
  const double prefixUs = msSince(start) * 1000 / seeks;

  // One month through DRH04: counted, then walked with its record numbers.
  Cursor month(&trees[1]);
  uint64_t count = 0;
  must(trees[1].countRange("2024-06", "2024-06", &count), "count");  // the month's pages cached
  start = Clock::now();
  const int counts = 100;
  for (int i = 0; i < counts; ++i) must(trees[1].countRange("2024-06", "2024-06", &count), "count");
  const double countMs = msSince(start) / counts;
  start = Clock::now();
  uint64_t sum = 0, walked = 0;
  xb::Status s = month.seekPrefix("2024-06");
  for (; s && month.valid() && month.key().compare(0, 7, "2024-06") == 0; s = month.next()) {
    sum += month.recNo();
    ++walked;
  }
  must(s, "walk");
  const double walkMs = msSince(start);

  // Appends: the next trip's keys into all 9 tags, the header written after
  // each; each tag's insert timed on its own as well.
  std::vector<double> appendUs, insertUs;
  for (uint32_t r = rows + 1; r <= rows + 20000; ++r) {
    std::vector<std::string> k = tripKeys(r, rows, gen);
    const auto one = Clock::now();
    for (size_t t = 0; t < kTagCount; ++t) {
      if (k[t].empty()) continue;
      const auto tag = Clock::now();
      must(trees[t].insert(k[t], r), "append");
      insertUs.push_back(msSince(tag) * 1000);
    }
    must(file.commit(), "commit");
    appendUs.push_back(msSince(one) * 1000);
  }
  std::sort(appendUs.begin(), appendUs.end());
  std::sort(insertUs.begin(), insertUs.end());

  std::printf("rows %u, 9 tags, NSX pages\n", rows);
  std::printf("sort 9 tags' keys        %10.0f ms (2 threads)\n", sortMs);
  std::printf("write 9 tags' file       %10.0f ms (2 threads, synced)\n", writeMs);
  std::printf("open with 9 tags         %10.3f ms, resident growth %ld kB\n", openMs, openKb);
  std::printf("seek on DRH01            %10.2f us\n", seekUs);
  std::printf("seek prefix on DRH01     %10.2f us\n", prefixUs);
  std::printf("month through DRH04      %10.3f ms count (%llu rows), %.2f ms walk (%llu rows, %llu)\n",
              countMs, (unsigned long long)count, walkMs, (unsigned long long)walked,
              (unsigned long long)(sum % 1000));
  if (walked != count) std::printf("COUNT DIFFERS FROM WALK\n");
  std::printf("insert into one tag      %10.2f us median\n", insertUs[insertUs.size() / 2]);
  std::printf("append, 9 tags kept      %10.1f us median, %.1f us max\n", appendUs[appendUs.size() / 2],
              appendUs.back());
}

}  // namespace

int main(int argc, char** argv) {
  // The engine part's fresh process: IndexBench --engine-open DBF FIGURES queries|open
  if (argc == 5 && std::string(argv[1]) == "--engine-open") {
    return indexbench::openInFreshProcess(argv[2], argv[3], std::string(argv[4]) == "queries");
  }
  const uint32_t rows = argc > 1 ? uint32_t(std::stoul(argv[1])) : 1000000;
  const std::string part = argc > 2 ? argv[2] : "";
  if (part != "engine") roomPart(rows);
  if (part != "room") indexbench::enginePart(rows);
  return 0;
}
