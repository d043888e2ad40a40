// Four PCs at the desk on one data folder: each runs the desk's own units
// (new reception, change, cancel, close) for a minute, on the disk the
// folder lies on. Prints the units per second, how long begin() waited for
// its locks (median, p99, longest; also per kind of unit and per table
// waited for longest), how often a unit waited for the disk to flush and
// how many files it flushed, and how long a whole save took, with the
// machine's load before and after.
//
//   DeskLoadBench [seconds, default 60] [folder to make the data folder in]
//
// A data folder made in a folder named on the command line is kept (its
// path printed), so that the office's other xBase tools can check it.
#include <unistd.h>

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
#include "data/tables/DefaultDataFolder.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/closing/TripClosing.h"
#include "dispatch/desk/DayCounters.h"
#include "dispatch/reception/ReceptionCancel.h"
#include "dispatch/reception/ReceptionSave.h"
#include "platform/table/FileHandle.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr int kProcesses = 4;
constexpr int kCustomers = 40;
constexpr const char* kDate = "2026.12.10";

void ok(const xb::Status& s) {
  if (!s.isOk()) {
    std::fprintf(stderr, "%s\n", s.message().toStdString().c_str());
    std::abort();
  }
}

void makeFolder(const fs::path& folder) {
  fs::remove_all(folder);
  ok(data::makeDefaultDataFolder(folder));
  ReceptionTables t;
  ok(t.open(folder));
  for (int i = 1; i <= kCustomers; ++i) {
    for (xb::Table* table : {&t.drm, &t.drs}) {
      ok(table->appendBlank());
      ok(table->setString("SLM05", key10(i)));
      ok(table->setString("SLM01", "CUSTOMER"));
      if (table == &t.drm) ok(table->setString("CID12", mobile010(i)));
      ok(table->commit());
      ok(table->unlock());
    }
  }
  DayCounts counts;
  ok(readDayCounters(t.drl, t.drd, t.drh, kDate, &counts));
}

const char* const kKinds[] = {"new", "change", "cancel", "close"};

// One begin()'s wait: the kind of unit and the table it waited for longest.
struct Wait {
  long micros = 0;
  std::string table;
};
std::vector<Wait>* gWaits = nullptr;
void noteWait(std::chrono::microseconds waited, std::string_view table) {
  gWaits->push_back({long(waited.count()), std::string(table)});
}

// A live reception of the day, tried at a few random rows; 0 for none.
uint32_t someReception(ReceptionTables& t, std::mt19937& random, LoadedReception* loaded) {
  const uint32_t count = t.drd.recCount();
  for (int tries = 0; count > 0 && tries < 8; ++tries) {
    const uint32_t recNo = 1 + uint32_t(random() % count);
    if (!t.drd.goTo(recNo) || t.drd.eof() || t.drd.deleted() || t.drd.getTrimmed("DRD04") != kDate)
      continue;
    *loaded = {recNo, kDate, t.drd.getTrimmed("DRD30")};
    return recNo;
  }
  return 0;
}

ReceptionEntry entryFor(int customer) {
  ReceptionEntry e;
  e.name = "CUSTOMER";
  e.phone = mobile010(customer);
  e.departure = "STATION";
  e.destination = "CITYHALL";
  e.fare = 15000;
  e.receptionTime = "09:15";
  e.reservationTime = "  :  ";
  e.points = 1;
  return e;
}

// One PC's minute; its waits and save times (microseconds) go to `out`.
int runDesk(const fs::path& folder, int id, SteadyClock::time_point end, const fs::path& out) {
  ReceptionTables t;
  if (!t.open(folder)) return 1;
  ReceptionSettings settings;
  settings.autoDrive = id % 2 == 0;
  TripClosing closing(t, settings, [] { return QDateTime::currentDateTime(); });
  if (!closing.open()) return 1;
  std::vector<Wait> waits;
  std::vector<int> kinds;  // per wait
  std::vector<long> saves;
  gWaits = &waits;
  data::UnitOfWork::setLockWaitHook(noteWait);
  std::mt19937 random(unsigned(id) * 7919u + 17u);
  long failed = 0;
  const xb::DiskWaits before = xb::diskWaits();
  while (SteadyClock::now() < end) {
    const int customer = 1 + int(random() % kCustomers);
    const ReceptionEntry e = entryFor(customer);
    const ReceptionPanel panel{key10(customer), "", 0, false};
    const int kind = int(random() % 10);
    LoadedReception loaded;
    const SteadyClock::time_point started = SteadyClock::now();
    const size_t units = waits.size();
    xb::Status s;
    std::string number;
    if (kind < 4) {
      s = saveNewReception(t, settings, kDate, e, panel, &number);
    } else if (someReception(t, random, &loaded) == 0) {
      continue;
    } else if (kind < 6) {
      s = saveChangedReception(t, settings, loaded, e, panel);
    } else if (kind < 7) {
      s = cancelReception(t, loaded, "BENCH");
    } else {
      CloseOutcome outcome;
      s = closing.closeReception(loaded.recNo, &outcome);
    }
    if (waits.size() == units) continue;  // refused before its unit began
    kinds.push_back(kind < 4 ? 0 : kind < 6 ? 1 : kind < 7 ? 2 : 3);
    saves.push_back(
        long(std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - started)
                 .count()));
    // Refusals of rows another PC closed or cancelled meanwhile are the desk's
    // own answers; only a busy lock counts as a failure here.
    if (s.code() == xb::StatusCode::LockBusy) ++failed;
  }
  std::ofstream log(out);
  for (size_t i = 0; i < waits.size() && i < kinds.size(); ++i)
    log << "W " << waits[i].micros << ' ' << kinds[i] << ' ' << waits[i].table << '\n';
  for (long w : saves) log << "S " << w << '\n';
  log << "F " << failed << '\n';
  const xb::DiskWaits after = xb::diskWaits();
  log << "D " << after.waits - before.waits << ' ' << after.files - before.files << '\n';
  return 0;
}

void print(const std::string& what, std::vector<long> w) {
  if (w.empty()) return;
  std::sort(w.begin(), w.end());
  const auto at = [&](double q) { return double(w[size_t(q * double(w.size() - 1))]) / 1000.0; };
  const auto over = [&](long ms) {
    return long(std::count_if(w.begin(), w.end(), [&](long v) { return v >= ms * 1000; }));
  };
  std::printf(
      "%-18s %7zu  median %7.2f ms  p99 %8.2f ms  longest %8.2f ms  >=10 ms %ld  >=50 ms %ld  "
      ">=100 ms %ld\n",
      what.c_str(), w.size(), at(0.5), at(0.99), double(w.back()) / 1000.0, over(10), over(50),
      over(100));
}

// Every process's figures file: "W micros kind table", "S micros", "F count",
// "D disk-waits files-flushed".
void readDeskFigures(const fs::path& folder, std::vector<long>* waits,
                     std::map<std::string, std::vector<long>>* byKind,
                     std::map<std::string, std::vector<long>>* byTable, std::vector<long>* saves,
                     long* failed, xb::DiskWaits* disk) {
  for (int id = 0; id < kProcesses; ++id) {
    std::ifstream in(figuresFile(folder, id));
    std::string line;
    while (std::getline(in, line)) {
      char tag = 0;
      long value = 0;
      int kind = 0;
      char table[256] = "";
      const int got = std::sscanf(line.c_str(), "%c %ld %d %255s", &tag, &value, &kind, table);
      if (tag == 'W' && got >= 3) {
        waits->push_back(value);
        (*byKind)[kKinds[kind & 3]].push_back(value);
        (*byTable)[got == 4 ? table : "-"].push_back(value);
      } else if (tag == 'S' && got >= 2) {
        saves->push_back(value);
      } else if (tag == 'F' && got >= 2) {
        *failed += value;
      } else if (tag == 'D' && got >= 3) {
        disk->waits += uint64_t(value);
        disk->files += uint64_t(kind);
      }
    }
  }
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " " + five;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  const fs::path folder = base / ("pelmor-bench-deskload-" + std::to_string(getpid()));
  makeFolder(folder);
  const std::string loadBefore = loadAverage();
  const SteadyClock::time_point end = SteadyClock::now() + std::chrono::seconds(seconds);
  inProcesses(kProcesses,
              [&](int id) { return runDesk(folder, id, end, figuresFile(folder, id)); });
  std::vector<long> waits, saves;
  std::map<std::string, std::vector<long>> byKind, byTable;
  long failed = 0;
  xb::DiskWaits disk;
  readDeskFigures(folder, &waits, &byKind, &byTable, &saves, &failed, &disk);
  std::printf("%d processes, %d s on %s, load %s -> %s, lock time-outs %ld\n", kProcesses, seconds,
              base.c_str(), loadBefore.c_str(), loadAverage().c_str(), failed);
  std::printf("units per second %.1f\n", double(waits.size()) / seconds);
  const double units = double(std::max<size_t>(waits.size(), 1));
  std::printf("per unit: disk waits %.2f, files flushed %.2f\n", double(disk.waits) / units,
              double(disk.files) / units);
  print("lock wait", waits);
  for (const auto& [kind, w] : byKind) print("  unit " + kind, w);
  for (const auto& [table, w] : byTable) print("  longest on " + table, w);
  print("whole save", saves);
  if (argc > 2) {
    std::printf("data folder kept: %s\n", folder.c_str());
  } else {
    fs::remove_all(folder);
  }
  return 0;
}
