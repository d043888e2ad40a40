// Speed of the maintenance runs on a generated data folder: closed trips in
// DRH (with its tags built), customers in DRM and DRS. Prints the backup's
// time and archive size with the longest stall of a writer appending to
// DRD meanwhile, then the restore, the normal check, and the precise check
// with "전체자료적용" with its peak extra disk. Sizes: argv[2] trips
// (default 1,000,000) and argv[3] customers (default 100,000).
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "StraightRows.h"
#include "data/maintenance/BackupRun.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/maintenance/NormalCheck.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/maintenance/RestoreRun.h"
#include "data/tables/TableRegistry.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds of this process: on a busy machine the wall-clock figures
// include time spent waiting for a processor.
double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Fills the existing empty table `dbf` with n rows of plausible text and
// digits (memo fields left empty).
void fillGenerated(const fs::path& dbf, uint32_t n) {
  xb::Layout layout;
  {
    xb::Table t;
    if (!t.open(dbf)) std::abort();
    layout = t.layout();
  }
  std::mt19937 gen(42);
  straightrows::write(dbf, layout, n, [&](uint32_t) {
    std::string row = " ";
    for (const xb::FieldDef& fd : layout) {
      std::string v;
      if (fd.type == 'N')
        v = std::to_string(gen() % 9000);
      else if (fd.type == 'C')
        v = (gen() % 3 ? "TEXT" + std::to_string(gen() % 5000) : "");
      else if (fd.type == 'L')
        v = "F";
      v.resize(std::min<size_t>(v.size(), size_t(fd.width)));
      row += fd.type == 'N' ? std::string(size_t(fd.width) - v.size(), ' ') + v
                            : v + std::string(size_t(fd.width) - v.size(), ' ');
    }
    return row;
  });
}

uint64_t folderBytes(const fs::path& folder) {
  uint64_t total = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

// A writer on another "PC": appends a row to DRD every 5 ms and reports,
// at the end, the longest time one append took (the stall).
pid_t startWriter(const fs::path& data, int report) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  xb::setLockTimeout(std::chrono::seconds(120));
  xb::Table t;
  if (!t.open(data / "DRD.DBF")) _exit(2);
  double longest = 0;
  signal(SIGTERM, SIG_DFL);
  for (;;) {
    auto start = Clock::now();
    if (!t.lockTable() || !t.appendBlank() || !t.unlock()) _exit(3);
    longest = std::max(longest, since(start));
    if (write(report, &longest, sizeof longest) != sizeof longest) _exit(4);
    usleep(5000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  fs::path root = argc > 1 ? argv[1] : fs::temp_directory_path() / "pelmor-maint-bench";
  uint32_t trips = argc > 2 ? uint32_t(std::stoul(argv[2])) : 1000000;
  uint32_t customers = argc > 3 ? uint32_t(std::stoul(argv[3])) : 100000;
  fs::remove_all(root);
  fs::path data = root / "data";
  if (!data::makeDefaultDataFolder(data)) std::abort();
  fillGenerated(data / "DRH.DBF", trips);
  fillGenerated(data / "DRM.DBF", customers);
  fillGenerated(data / "DRS.DBF", customers);
  {  // tags built as the open procedures build them
    xb::Table t;
    for (const data::TableEntry& e : data::systemCheckTables())
      if (!e.open(t, data)) std::abort();
  }
  std::printf("data folder: %u trips, %u customers, %.1f MB\n", trips, customers,
              double(folderBytes(data)) / 1e6);
  data::SilentProgress quiet;

  int pipe[2];
  if (::pipe(pipe) != 0) std::abort();
  pid_t writer = startWriter(data, pipe[1]);
  usleep(200000);
  auto start = Clock::now();
  double cpu = cpuSeconds();
  fs::path archive = root / "SL.ZIP2";
  data::BackupRun backup(data, data::backupTables(), quiet);
  if (xb::Status s = backup.run(archive); !s) std::abort();
  double backupTime = since(start), backupCpu = cpuSeconds() - cpu;
  usleep(100000);
  kill(writer, SIGTERM);
  waitpid(writer, nullptr, 0);
  double stall = 0, value = 0;
  ::close(pipe[1]);
  while (read(pipe[0], &value, sizeof value) == sizeof value) stall = value;
  std::printf("backup:         %.1f s (%.1f s cpu), archive %.1f MB, longest writer stall %.2f s\n",
              backupTime, backupCpu, double(fs::file_size(archive)) / 1e6, stall);

  start = Clock::now();
  cpu = cpuSeconds();
  data::RestoreRun restore(data, data::backupTables(), quiet);
  if (xb::Status s = restore.run(archive); !s) std::abort();
  std::printf("restore:        %.1f s (%.1f s cpu, %d files)\n", since(start), cpuSeconds() - cpu,
              restore.restoredCount());

  start = Clock::now();
  cpu = cpuSeconds();
  data::NormalCheck normal(data, data::systemCheckTables(), false, quiet);
  if (!normal.run()) std::abort();
  std::printf("normal check:   %.1f s (%.1f s cpu)\n", since(start), cpuSeconds() - cpu);

  uint64_t before = folderBytes(data);
  std::atomic<bool> done{false};
  uint64_t peak = before;
  std::thread watch([&] {
    while (!done) {
      peak = std::max(peak, folderBytes(data));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  start = Clock::now();
  cpu = cpuSeconds();
  data::PreciseCheck precise(data, data::systemCheckTables(), true, quiet);
  bool ok = precise.run(QDateTime::currentDateTime());
  double preciseTime = since(start), preciseCpu = cpuSeconds() - cpu;
  done = true;
  watch.join();
  if (!ok) std::abort();
  std::printf(
      "precise check:  %.1f s (%.1f s cpu, 전체자료적용), peak extra disk %.1f MB of %.1f MB "
      "data\n",
      preciseTime, preciseCpu, double(peak - before) / 1e6, double(before) / 1e6);
  fs::remove_all(root);
  return 0;
}
