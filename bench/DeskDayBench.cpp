// The reception desk on one of the office's largest days: 14,000
// receptions of the day, a month of closed trips behind them and 100,000
// customers. The window is created and shown offscreen; then F2 (change
// the reception on the grid's row) until the entry panel is drawn, the
// first time and again on other rows after Esc, and F2 followed by F12
// (save, list and counts shown again). Prints the first figure and the
// median and longest of the later ones.
//
//   DeskDayBench [folder to make the data folder in, default the temp folder]
#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "BenchTables.h"
#include "common/AppContext.h"
#include "data/tables/DefaultDataFolder.h"
#include "dispatch/desk/DeskSession.h"
#include "dispatch/desk/uDRDay.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCustomers = 100'000;
constexpr int kReceptions = 14'000;
constexpr int kClosedDays = 30;
const char* const kDate = "2026.12.10";

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void makeFolder(const fs::path& dir) {
  fs::remove_all(dir);
  if (!data::makeDefaultDataFolder(dir).isOk()) std::abort();
  // Receptions wait for a driver: the waiting list is the day's third.
  IniFile(dir / "LOG" / "DRTYPE.INI").writeString("SET", "DRS_AUTODRIVE", "N");
  const std::string driver = cp949::fromUtf8Lossy("홍기사");
  fill(dir / "DRM.DBF", kCustomers, [&](xb::Table& t, int i) {
    setCustomer(t, i);
  });
  std::mt19937 random(5);
  fill(dir / "DRH.DBF", kReceptions * kClosedDays, [&](xb::Table& t, int i) {
    (void)t.setString("DRH04", "2026.11." + two(1 + (i - 1) / kReceptions));
    (void)t.setString("DRH30", key10(i));
    (void)t.setString("DRH01", key10(1 + int(random() % kCustomers)));
    (void)t.setString("DRH02", customerName(i));
    (void)t.setString("DRH10", driver);
    (void)t.setString("DRH15", two(int(random() % 24)) + ":" + two(int(random() % 60)));
    (void)t.setInt("DRH11", 10000 + random() % 20000);
  });
  fill(dir / "DRD.DBF", kReceptions, [&](xb::Table& t, int i) {
    const int customer = 1 + int(random() % kCustomers);
    (void)t.setString("DRD04", kDate);
    (void)t.setString("DRD30", key10(i));
    (void)t.setString("DRD01", key10(customer));
    (void)t.setString("DRD12", mobile010(customer));
    (void)t.setString("DRD02", customerName(i));
    (void)t.setString("DRD10", i % 3 == 0 ? driver : std::string());
    (void)t.setString("DRD20", i % 50 == 0 ? "Y" : " ");
    (void)t.setString("DRD15", two(int(random() % 24)) + ":" + two(int(random() % 60)));
    (void)t.setString("DRD07", "  :  ");
    (void)t.setInt("DRD11", 15000);
    (void)t.setInt("DRD14", 15000);
  });
  ReceptionTables tables;  // builds the indexes
  if (!tables.open(dir).isOk()) std::abort();
}

// A message would stop the run on a modal box: it is printed instead, and
// a question answered yes.
class Printed : public MessagePresenter {
 public:
  bool present(MessageKind, const QString&, const QString& text) override {
    std::fprintf(stderr, "message: %s\n", text.toStdString().c_str());
    return true;
  }
};

double millisecondsOf(const std::function<void()>& step) {
  const auto start = Clock::now();
  step();
  QApplication::processEvents();  // the window drawn as the step left it
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void printFigures(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s: median %.0f ms, longest %.0f ms (%zu times)\n", what, ms[ms.size() / 2],
              ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setMessagePresenter(std::make_unique<Printed>());
  const fs::path dir =
      (argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path()) / "pelmor-bench-deskday";
  makeFolder(dir);
  const AppFolders folders{dir, dir / "LOG", dir.string(), dir, dir / "LOG"};
  AppContext context(folders, [] { return QDateTime(QDate(2026, 12, 10), QTime(21, 0)); });

  TFormDRDay desk(context);
  std::printf("desk shown, %d receptions of the day: %.0f ms\n", kReceptions,
              millisecondsOf([&] { desk.show(); }));
  const int rows = desk.grid()->model()->rowCount();
  std::printf("waiting list: %d rows\n", rows);
  std::mt19937 random(3);
  const auto anyRow = [&] { desk.grid()->selectRow(int(random() % uint32_t(rows))); };

  anyRow();
  std::printf("first F2: %.0f ms\n", millisecondsOf([&] { desk.ChangeReception(); }));
  if (desk.idle()) std::abort();
  desk.CancelEntry();
  std::vector<double> changes, escapes, saves;
  for (int i = 0; i < 20; ++i) {
    anyRow();
    changes.push_back(millisecondsOf([&] { desk.ChangeReception(); }));
    escapes.push_back(millisecondsOf([&] { desk.CancelEntry(); }));
  }
  printFigures("later F2", changes);
  printFigures("Esc after F2", escapes);
  for (int i = 0; i < 10; ++i) {
    anyRow();
    desk.ChangeReception();
    saves.push_back(millisecondsOf([&] { desk.SaveEntry(); }));
    if (!desk.idle()) std::abort();
  }
  printFigures("F12 saving a change", saves);
  desk.close();
  fs::remove_all(dir);
}
