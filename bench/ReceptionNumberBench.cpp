// The claim of a typed reception number at the save, over 1,000,000 closed
// trips, on the folder and with the closed trips through the table server:
// a number of the day's own form (its day's trips found through the date
// tag), one naming another day and a free-form one (every closed trip read
// for them), and a free-form one whose next 300 numbers are closed too (read
// once for all of them), each the median of 11 claims.
#include <QDate>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchServer.h"
#include "DataFolderOpener.h"
#include "data/tables/TripTables.h"
#include "dispatch/reception/ReceptionNumbers.h"
#include "platform/table/BulkAppend.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTrips = 1000000;
constexpr int kTyped = 300;
constexpr int kClaims = 11;
const char* const kToday = "2026.12.14";

// Closed trips of 1,000 days, 1,000 a day, numbered in the desk's form but
// for the last 300, typed "S-1" to "S-300".
fs::path makeFolder() {
  const fs::path dir = fs::temp_directory_path() / "pelmor-bench-reception-numbers";
  fs::remove_all(dir);
  fs::create_directories(dir);
  check(DRDTableCreate(dir / "DRD.DBF"), "DRD");
  check(DRHTableCreate(dir / "DRH.DBF"), "DRH");
  {
    xb::Table drh;
    check(drh.open(dir / "DRH.DBF", xb::OpenMode::Exclusive), "DRH open");
    xb::BulkAppend rows(drh);
    const QDate first(2024, 1, 1);
    for (int i = 0; i < kTrips; ++i) {
      const QDate day = first.addDays(i / 1000);
      char number[16];
      std::snprintf(number, sizeof number, "%02d%02d%02d%04d", day.year() % 100, day.month(),
                    day.day(), i % 1000 + 1);
      check(rows.stage(), "stage");
      check(drh.setString("DRH04", day.toString(QStringLiteral("yyyy.MM.dd")).toStdString()),
            "DRH04");
      const std::string typed = "S-" + std::to_string(i - (kTrips - kTyped) + 1);
      check(drh.setString("DRH30", i < kTrips - kTyped ? std::string(number) : typed), "DRH30");
      check(drh.setInt("DRH11", 10000 + (i % 10) * 1000), "DRH11");
      check(rows.add(), "add");
    }
    check(rows.finish(), "finish");
  }
  {
    xb::Table drd, drh;  // their open procedures build the tags
    check(DRDTableOpen(drd, dir), "DRD tags");
    check(DRHTableOpen(drh, dir), "DRH tags");
  }
  return dir;
}

// Median of the claims of `typed` on the folder, or with the closed trips
// through `link` when given.
double claimMs(const fs::path& folder, const std::shared_ptr<xb::ServerLink>& link,
               const char* typed) {
  ReceptionTables t;
  check(DRDTableOpen(t.drd, folder), "DRD");
  check(link ? t.drh.openServed(link, folder / "DRH.DBF") : DRHTableOpen(t.drh, folder), "DRH");
  check(t.drd.lockTable(), "lock");
  std::vector<double> ms;
  for (int i = 0; i < kClaims; ++i) {
    std::string number;
    const Clock::time_point start = Clock::now();
    check(claimReceptionNumber(t, kToday, typed, &number), "claim");
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  check(t.drd.unlock(), "unlock");
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main() {
  const fs::path folder = makeFolder();
  ServerProcess server(folder, dataFolderOpener());
  const std::shared_ptr<xb::ServerLink> link = connectToBenchServer(server);
  std::printf("%-44s %12s %12s\n", "claim at 1,000,000 closed trips (median)", "folder", "server");
  for (const char* typed : {"2612140001", "2612120001", "A-17", "S-1"}) {
    std::printf("%-44s %9.2f ms %9.2f ms\n", typed, claimMs(folder, nullptr, typed),
                claimMs(folder, link, typed));
  }
  return 0;
}
