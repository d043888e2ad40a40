// The reception desk over 100,000 customers: the customer popup's search
// by the last four digits and by a whole mobile number, and the desk's
// showing: its session alone (tables opened, the waiting list filtered,
// counted and its last screen of rows read) and the whole window created
// and shown offscreen.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "BenchTables.h"
#include "WidgetBenchMain.h"
#include "common/AppContext.h"
#include "data/tables/DefaultDataFolder.h"
#include "dispatch/desk/CustomerScan.h"
#include "dispatch/desk/DeskListModel.h"
#include "dispatch/desk/DeskSession.h"
#include "dispatch/desk/uDRDay.h"
#include "platform/CodePage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCustomers = 100000;
constexpr int kReceptions = 2000;
// Used both to date the generated receptions and to ask for the list, so the two must stay the
// same; a folder built with another date would have to be deleted.
const char* const kDate = "2026.12.10";

fs::path makeFolder() {
  const fs::path dir = fs::temp_directory_path() / "pelmor-bench-desk";
  // Both index files must be there for the folder to be reused; if either is missing, everything
  // is built again.
  if (fs::exists(dir / "DRM.NSX") && fs::exists(dir / "DRD.NSX")) return dir;
  fs::remove_all(dir);
  if (!data::makeDefaultDataFolder(dir).isOk()) std::abort();
  fill(dir / "DRM.DBF", kCustomers, [&](xb::Table& t, int i) {
    setCustomer(t, i);
  });
  // Rows 1 to 1,000 belong to the day before and rows 1,001 to 2,000 to kDate. Of the latter, 333
  // have a driver in DRD10 and 667 have it blank.
  fill(dir / "DRD.DBF", kReceptions, [&](xb::Table& t, int i) {
    (void)t.setString("DRD04", i > kReceptions / 2 ? kDate : "2026.12.09");
    (void)t.setString("DRD30", key10(i));
    (void)t.setString("DRD02", customerName(i));
    (void)t.setString("DRD10", i % 3 == 0 ? cp949::fromUtf8Lossy("홍기사") : std::string());
    (void)t.setString("DRD07", "  :  ");
    (void)t.setInt("DRD11", 15000);
  });
  ReceptionTables tables;  // builds the indexes
  if (!tables.open(dir).isOk()) std::abort();
  return dir;
}

const fs::path& folder() {
  static const fs::path dir = makeFolder();
  return dir;
}

// Times one search per pass, with the tables opened beforehand. For customer 12345 the text is
// "01000012345" or its last four digits "2345", an ending ten customers share.
void scanBench(benchmark::State& state, bool wholeNumber) {
  ReceptionTables t;
  if (!t.open(folder()).isOk()) return state.SkipWithError("tables do not open");
  std::mt19937 random(7);
  for (auto _ : state) {
    const std::string number = mobile010(int(random() % kCustomers) + 1);
    const CustomerScanResult r = scanCustomers(t.drm, wholeNumber ? number : number.substr(7));
    // The number was taken from the stored customers, so finding none is an error of the run and
    // not a valid result.
    if (r.kind == CustomerScanResult::Refused || r.kind == CustomerScanResult::None)
      state.SkipWithError("nothing found");
    benchmark::DoNotOptimize(r.count);
  }
}

void BM_PopupSearchLastFourDigits(benchmark::State& state) { scanBench(state, false); }
BENCHMARK(BM_PopupSearchLastFourDigits)->Unit(benchmark::kMillisecond);

void BM_PopupSearchWholeNumber(benchmark::State& state) { scanBench(state, true); }
BENCHMARK(BM_PopupSearchWholeNumber)->Unit(benchmark::kMillisecond);

void BM_DeskShowing(benchmark::State& state) {
  // Calling folder() here builds the data before the clock starts.
  const fs::path settings = folder() / "LOG" / "DRTYPE.INI";
  for (auto _ : state) {
    // Session and model are created inside the loop, so opening the tables counts in each pass.
    // The model is declared after the session whose list it reads, and so is destroyed before it.
    DeskSession desk(settings);
    if (!desk.open(folder()).isOk()) return state.SkipWithError("tables do not open");
    if (!desk.showList(DeskList::Waiting, kDate).isOk()) state.SkipWithError("list refused");
    DeskListModel model(desk.list());
    model.refresh();
    // Reads the last 30 rows, 637 to 666 of a list of 667; a shorter list is read from row 0, and
    // an empty one not at all.
    for (int row = std::max(0, model.rowCount() - 30); row < model.rowCount(); ++row)
      benchmark::DoNotOptimize(model.data(model.index(row, 2), Qt::DisplayRole));
  }
}
BENCHMARK(BM_DeskShowing)->Unit(benchmark::kMillisecond);

void BM_DeskWindowShowing(benchmark::State& state) {
  AppFolders folders;
  folders.program = folders.data = folder();
  folders.programLog = folders.dataLog = folder() / "LOG";
  folders.dataText = folder().string();
  // One context serves all passes; only the window is created and destroyed each time.
  AppContext context(folders);
  for (auto _ : state) {
    TFormDRDay desk(context);
    desk.show();
    // Showing a window leaves its painting to the event loop, so without this call the drawing
    // would be missing from the figure.
    QApplication::processEvents();
    benchmark::DoNotOptimize(desk.grid()->model()->rowCount());
    desk.close();
  }
}
BENCHMARK(BM_DeskWindowShowing)->Unit(benchmark::kMillisecond);

}  // namespace

// Widgets need a QApplication, which the plain BENCHMARK_MAIN() does not create.
int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
