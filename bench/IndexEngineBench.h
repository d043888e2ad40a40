// The index bench's engine part: a generated closed-trip table (the DRH
// layout and its 9 tags as the program declares them) measured through
// xb::Table, as the office's windows reach it: building the 9 tags (the
// engine's reindex), the open with its tags in a fresh process (time and
// resident growth), a seek on DRH01, a month through DRH04 (scope and
// keyCount, then a walk), a customer's trips by the card's filter, appends with the 9 tags kept (the first after a
// build, then the median and the worst of 10,000, the median of those no tag
// split, and their processor time in the engine and in the kernel), and the open in a fresh
// process after those appends; then what the system calls beneath them cost
// here. Prints the figures in the form of the targets' table.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchTables.h"
#include "data/tables/TableDef.h"
#include "data/tables/TripTables.h"
#include "platform/table/BulkAppend.h"
#include "platform/table/Table.h"

namespace indexbench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of this process, every thread, in ms.
inline double processorMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1000 + double(ts.tv_nsec) / 1e6;
}

// Resident memory of this process in kB.
inline long residentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

inline void must(const xb::Status& s, const char* what) {
  if (s) return;
  std::fprintf(stderr, "%s: %s\n", what, s.message().toStdString().c_str());
  std::exit(1);
}

constexpr int kCustomers = 100000;
constexpr int kAppends = 10000;
constexpr int kSeeks = 100000;
constexpr int kCustomerLists = 200;
// The month counted and walked: DRH04 holds "YYYY.MM.DD".
constexpr const char* kMonth = "2024.06";

inline std::string two(unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Fills the staged row of trip `i` of `trips`: closed day by day through
// 2024 (12 months of 28 days) in file order, as closing appends them.
inline void fillTrip(xb::Table& t, uint32_t i, uint32_t trips, std::mt19937& gen) {
  const uint32_t d = uint32_t(uint64_t(i) * 336 / (uint64_t(trips) + 1));
  must(t.setString("DRH04", "2024." + two(1 + d / 28) + "." + two(1 + d % 28)), "DRH04");
  must(t.setString("DRH01", key10(1 + int(gen() % kCustomers))), "DRH01");
  must(t.setString("DRH10", key10(1 + int(gen() % 400))), "DRH10");
  must(t.setString("DRH15", two(gen() % 24) + ":" + two(gen() % 60)), "DRH15");
  // "서울시" and a street number.
  must(t.setString("DRH03", "\xBC\xAD\xBF\xEF\xBD\xC3 " + std::to_string(gen() % 900)), "DRH03");
  must(t.setInt("DRH11", 10000 + gen() % 20000), "DRH11");
  must(t.setString("DRH20", std::string(1, "0123"[gen() % 4])), "DRH20");
  if (gen() % 3 == 0) must(t.setString("DRH13C", key10(int(gen() % 5000))), "DRH13C");
  if (gen() % 2 == 0) must(t.setString("DRH06", std::to_string(gen() % 100000)), "DRH06");
  if (gen() % 10 == 0) must(t.setString("DRH40", key10(int(gen() % 3000))), "DRH40");
  if (gen() % 2 == 0) must(t.setString("CID12", mobile010(int(gen() % 90000000))), "CID12");
}

// The table's rows, in blocks, without tags.
inline void generate(const fs::path& dbf, uint32_t trips) {
  const data::TableDef& def = data::drhTable();
  must(xb::createTable(dbf, def.layout, def.effectiveCapacity()), "create");
  xb::Table t;
  must(t.open(dbf, xb::OpenMode::Exclusive), "open to fill");
  xb::BulkAppend bulk(t);
  std::mt19937 gen(42);
  for (uint32_t i = 1; i <= trips; ++i) {
    must(bulk.stage(), "stage");
    fillTrip(t, i, trips, gen);
    must(bulk.add(), "add");
  }
  must(bulk.finish(), "finish");
}

// Figures a fresh process hands back, one "name value" a line.
using Figures = std::map<std::string, double>;

// The open measured in this fresh process (see main): the open, the first
// row in DRH01 order and the resident growth; with `queries`, seeks on
// DRH01 and the month through DRH04 too. Writes the figures to `out`.
inline int openInFreshProcess(const fs::path& dbf, const fs::path& out, bool queries) {
  std::ofstream figures(out);
  const long before = residentKb();
  auto start = Clock::now();
  xb::Table t;
  must(t.open(dbf), "open");
  figures << "open " << msSince(start) << "\n";
  if (!t.setOrder("DRH01")) must(xb::Status::error(xb::StatusCode::NotFound, "DRH01"), "order");
  must(t.goTop(), "first row");
  figures << "first " << msSince(start) << "\n";
  figures << "residentKb " << residentKb() - before << "\n";
  if (!queries) return 0;

  std::mt19937 gen(7);
  start = Clock::now();
  for (int i = 0; i < kSeeks; ++i) must(t.seek(key10(1 + int(gen() % kCustomers))), "seek");
  figures << "seekUs " << msSince(start) * 1000 / kSeeks << "\n";

  t.setOrder("DRH04");
  start = Clock::now();
  t.setScope(kMonth, kMonth);
  figures << "monthRows " << t.keyCount() << "\n";
  figures << "countMs " << msSince(start) << "\n";
  start = Clock::now();
  must(t.goTop(), "month's first row");
  while (!t.eof()) must(t.skip(1), "month's next row");
  figures << "walkMs " << msSince(start) << "\n";

  // A customer's trips as the card lists them: his number or his mobile's
  // digits, natural order, from the last row up.
  t.clearScope();
  t.setOrder(0);
  uint32_t listed = 0;
  start = Clock::now();
  for (int i = 0; i < kCustomerLists; ++i) {
    const std::string filter = "DRH01 = " + xb::quoteLiteral(key10(1 + int(gen() % kCustomers))) +
                               " .or. CID12 = " +
                               xb::quoteLiteral(mobile010(int(gen() % 90000000)) + " ");
    must(t.setFilter(filter), "customer's filter");
    must(t.goBottom(), "customer's last trip");
    listed += t.keyCount();
    while (!t.bof() && !t.eof()) must(t.skip(-1), "customer's trip before");
  }
  figures << "customerMs " << msSince(start) / kCustomerLists << "\n";
  figures << "customerTrips " << double(listed) / kCustomerLists << "\n";
  return 0;
}

// Runs openInFreshProcess() in a new process image (this program again) and
// answers its figures.
inline Figures openFresh(const fs::path& dbf, bool queries) {
  const fs::path out = dbf.parent_path() / "figures";
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/proc/self/exe", "IndexBench", "--engine-open", dbf.c_str(), out.c_str(),
          queries ? "queries" : "open", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the fresh open failed (%d)\n", status);
    std::exit(1);
  }
  Figures figures;
  std::ifstream in(out);
  std::string name;
  double value = 0;
  while (in >> name >> value) figures[name] = value;
  return figures;
}

// One trip appended, filled, committed and unlocked; its time in us.
inline double timedAppend(xb::Table& t, uint32_t i, uint32_t trips, std::mt19937& gen) {
  const auto start = Clock::now();
  must(t.appendBlank(), "append");
  fillTrip(t, i, trips, gen);
  must(t.commit(), "commit");
  must(t.unlock(), "unlock");
  return msSince(start) * 1000;
}

// Processor time in this process's own code and in the kernel for it, in us
// (per append once since() divided it).
struct AppendProcessor {
  double userUs = 0;
  double systemUs = 0;

  static AppendProcessor now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {double(u.ru_utime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec),
            double(u.ru_stime.tv_sec) * 1e6 + double(u.ru_stime.tv_usec)};
  }
  AppendProcessor since(const AppendProcessor& start, int appends) const {
    return {(userUs - start.userUs) / appends, (systemUs - start.systemUs) / appends};
  }
  AppendProcessor less(const AppendProcessor& other) const {
    return {userUs - other.userUs, systemUs - other.systemUs};
  }
};

// What the system calls the engine makes cost on this machine, in us: the
// floor under every figure above (a seek whose leaf is not cached takes the
// index's lock, reads the page, lets go and reads the row; an append makes
// some thirty such calls, its before-images, rows, pages and header).
struct MachineCosts {
  double readUs = 0;   // 1 KB of a cached file
  double writeUs = 0;  // 1 KB into a cached file
  double lockUs = 0;   // a byte's lock taken and let go
  double pageUs = 0;   // the first touch of a new 4 KB page of memory
};

inline MachineCosts machineCosts(const fs::path& file) {
  constexpr int kCalls = 20000;
  MachineCosts c;
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return c;
  char page[1024] = {};
  if (::pread(fd, page, sizeof page, 0) != ssize_t(sizeof page)) {
    ::close(fd);
    return c;
  }
  auto start = Clock::now();
  for (int i = 0; i < kCalls; ++i) (void)!::pread(fd, page, sizeof page, 0);
  c.readUs = msSince(start) * 1000 / kCalls;
  start = Clock::now();
  for (int i = 0; i < kCalls; ++i) (void)!::pwrite(fd, page, sizeof page, 0);
  c.writeUs = msSince(start) * 1000 / kCalls;
  struct flock lock {};
  lock.l_whence = SEEK_SET;
  lock.l_start = 2000000000;  // a byte no lock of the engine uses
  lock.l_len = 1;
  start = Clock::now();
  for (int i = 0; i < kCalls; ++i) {
    lock.l_type = F_WRLCK;
    (void)::fcntl(fd, F_OFD_SETLK, &lock);
    lock.l_type = F_UNLCK;
    (void)::fcntl(fd, F_OFD_SETLK, &lock);
  }
  c.lockUs = msSince(start) * 1000 / kCalls;
  ::close(fd);
  constexpr size_t kPages = 4096;
  void* fresh = ::mmap(nullptr, kPages * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (fresh != MAP_FAILED) {
    start = Clock::now();
    for (size_t i = 0; i < kPages; ++i) static_cast<volatile char*>(fresh)[i * 4096] = 1;
    c.pageUs = msSince(start) * 1000 / kPages;
    ::munmap(fresh, kPages * 4096);
  }
  return c;
}

inline void enginePart(uint32_t trips) {
  QTemporaryDir dir;
  const fs::path dbf = fs::path(dir.path().toStdString()) / "DRH.DBF";
  auto start = Clock::now();
  generate(dbf, trips);
  const double generateMs = msSince(start);

  // The engine's reindex: every tag built at once, written at the close.
  start = Clock::now();
  const double processorStart = processorMs();
  {
    xb::Table t;
    must(t.open(dbf, xb::OpenMode::Exclusive), "open to build");
    for (const xb::TagDef& tag : data::drhTable().tags) must(t.indexTag(tag), "build");
  }
  const double buildMs = msSince(start);
  const double buildProcessorMs = processorMs() - processorStart;

  const Figures opened = openFresh(dbf, true);

  std::mt19937 gen(99);
  std::vector<double> appendUs;
  // The appends whose tags took their keys without a split (the index did
  // not grow), and the processor time of all of them in this process and in
  // the kernel beneath it.
  std::vector<double> unsplitUs;
  AppendProcessor processor;
  double firstUs = 0;
  {
    xb::Table t;
    must(t.open(dbf), "open to append");
    firstUs = timedAppend(t, trips, trips, gen);
    fs::path index = dbf;
    index.replace_extension("NSX");
    uintmax_t indexSize = fs::file_size(index);
    const AppendProcessor start = AppendProcessor::now();
    for (int i = 0; i < kAppends; ++i) {
      appendUs.push_back(timedAppend(t, trips, trips, gen));
      const uintmax_t size = fs::file_size(index);
      if (size == indexSize) unsplitUs.push_back(appendUs.back());
      indexSize = size;
    }
    processor = AppendProcessor::now().since(start, kAppends);
    // Less the size asked after each append.
    const AppendProcessor asking = AppendProcessor::now();
    for (int i = 0; i < kAppends; ++i) (void)fs::file_size(index);
    processor = processor.less(AppendProcessor::now().since(asking, kAppends));
  }
  std::sort(appendUs.begin(), appendUs.end());
  std::sort(unsplitUs.begin(), unsplitUs.end());

  const Figures reopened = openFresh(dbf, false);
  fs::path index = dbf;
  const MachineCosts machine = machineCosts(index.replace_extension("NSX"));

  std::printf("\nengine: %u trips (DRH layout, its 9 tags) through xb::Table; rows made in %.0f ms\n",
              trips, generateMs);
  std::printf("| | this engine | target |\n|---|---|---|\n");
  std::printf("| open the table with its 9 tags | %.1f ms (first row %.1f ms), %.1f MB resident "
              "| under 10 ms, under 20 MB |\n",
              opened.at("open"), opened.at("first"), opened.at("residentKb") / 1024);
  std::printf("| open after %d appends by another process | %.1f ms (first row %.1f ms), %.1f MB "
              "resident | as the open |\n",
              kAppends, reopened.at("open"), reopened.at("first"),
              reopened.at("residentKb") / 1024);
  std::printf("| seek on DRH01 | %.2f us | under 5 us |\n", opened.at("seekUs"));
  std::printf("| one month through DRH04 (%.0f rows) | count %.2f ms, walk %.1f ms | count under "
              "1 ms, walk under 10 ms |\n",
              opened.at("monthRows"), opened.at("countMs"), opened.at("walkMs"));
  std::printf("| a customer's trips by the card's filter, natural order (%.1f rows) | %.2f ms "
              "(filter, last row, count, walk up) | - |\n",
              opened.at("customerTrips"), opened.at("customerMs"));
  std::printf("| build 9 tags | %.0f ms (%.0f ms of processor) | under 1.5 s on two cores |\n",
              buildMs, buildProcessorMs);
  std::printf("| append, 9 tags kept | median %.1f us, max %.0f us; the first after a build "
              "%.1f ms | median under 30 us, none over 5 ms |\n",
              appendUs[appendUs.size() / 2], appendUs.back(), firstUs / 1000);
  std::printf("| the appends no tag split (%.0f%%) | median %.1f us | - |\n",
              100.0 * double(unsplitUs.size()) / kAppends,
              unsplitUs.empty() ? 0.0 : unsplitUs[unsplitUs.size() / 2]);
  std::printf("| processor per append | %.1f us in the engine, %.1f us in the kernel | - |\n",
              processor.userUs, processor.systemUs);
  std::printf("| this machine: 1 KB read / 1 KB written / lock taken and let go / a new page of "
              "memory | %.2f / %.2f / %.2f / %.2f us | - |\n",
              machine.readUs, machine.writeUs, machine.lockUs, machine.pageUs);
}

}  // namespace indexbench
