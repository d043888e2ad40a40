// Cost of the period reports printed to text: reports 92, 91 and 80 and
// the daily chart's points for one month of a 1,000,000-trip table (once
// spread over 12 months, once all in one month with its days shuffled or in
// closing order), report 39 over 100,000 customers, and the per-shop
// statistics over a month ledger of 5,000 shops and 60 months. Report 80 is
// also measured as the office meets it: F12 in its dialog to the preview of
// the first page, and to the whole spool, each run a process of its own
// that opens the table itself (the median of several runs). Prints one line per figure. An
// argument runs only the trip layouts whose name contains it ("one month").
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "BenchTables.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/TripTables.h"
#include "platform/MessageBoxes.h"
#include "print/PageSetupModel.h"
#include "print/PrintUi.h"
#include "reports/charts/DailySales.h"
#include "reports/periods/ReportScope.h"
#include "reports/points/uDRPrt39.h"
#include "reports/shops/ShopSalesStats.h"
#include "reports/shops/uPLPrt50.h"
#include "reports/trips/uDRPrt80.h"
#include "reports/trips/uDRPrt91.h"
#include "reports/trips/uDRPrt92.h"
#include "reports/trips/uDRRep80.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every print goes to a text file; no window is shown.
class TextOutput : public PrintUi {
 public:
  explicit TextOutput(fs::path file) : file_(std::move(file)) {}
  void runSetup(PageSetupModel& model) override { model.chooseTextFile(file_); }
  void showPreview(const fs::path&, int) override {}

 private:
  fs::path file_;
};

// Processor seconds of this process so far: on a machine busy with other
// work they show what a print itself costs when its wall time wanders.
double processorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor seconds of the calling thread: a print's own path, which on a
// quiet machine its wall time follows, whatever other threads add.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The print dialog answered "preview"; the moments the preview would show
// its first page and the whole spool are noted, with the processor seconds
// of the process and of the print's thread at the first page.
class PreviewOutput : public PrintUi {
 public:
  struct Seen {
    Clock::time_point at;
    double processor = 0, own = 0;
  };

  void runSetup(PageSetupModel& model) override {
    if (whole_) {
      model.close();
    } else {
      model.choosePreview();
    }
  }
  void showPreview(const fs::path&, int pages) override {
    if (!first_) first_ = now();
    whole_ = Clock::now();
    pages_ = pages;
  }
  std::unique_ptr<LivePreview> showFirstPage(const fs::path&) override {
    first_ = now();
    return std::make_unique<Live>(*this);
  }
  std::optional<Seen> first() const { return first_; }
  std::optional<Clock::time_point> whole() const { return whole_; }
  int pages() const { return pages_; }

 private:
  class Live : public LivePreview {
   public:
    explicit Live(PreviewOutput& output) : output_(output) {}
    void pagesWritten(int) override {}
    bool closed() const override { return false; }
    void finished(int pages) override {
      output_.whole_ = Clock::now();
      output_.pages_ = pages;
    }

   private:
    PreviewOutput& output_;
  };
  static Seen now() { return {Clock::now(), processorSeconds(), threadSeconds()}; }

  std::optional<Seen> first_;
  std::optional<Clock::time_point> whole_;
  int pages_ = 0;
};

class Quiet : public MessagePresenter {
 public:
  bool present(MessageKind, const QString&, const QString&) override { return true; }
};

void check(const xb::Status& s) {
  if (!s) {
    std::fprintf(stderr, "%s\n", s.message().toStdString().c_str());
    std::abort();
  }
}

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// How the trips lie in the file: days drawn at random (the worst case for a
// walk in date order), or in the order closing appends them, day by day.
enum class Layout { Shuffled, AsClosed };

// 1,000,000 closed trips over `months` months of 2024, 40 drivers.
void fillTrips(const fs::path& dir, int months, Layout layout) {
  constexpr int kTrips = 1'000'000;
  check(DRHTableCreate(dir / "DRH.DBF"));
  std::mt19937 random(7);
  fill(dir / "DRH.DBF", kTrips, [&](xb::Table& t, int i) {
    const int month = months == 1 ? 5 : 1 + i % months;
    const int day = layout == Layout::AsClosed ? 1 + int(int64_t(i) * 28 / (kTrips + 1))
                                               : 1 + int(random() % 28);
    check(t.setString("DRH04", "2024." + two(month) + "." + two(day)));
    check(t.setString("DRH10", "DRIVER" + two(int(random() % 40))));
    check(t.setString("DRH15", two(int(random() % 24)) + ":" + two(int(random() % 60))));
    check(t.setString("DRH01", key10(1 + int(random() % 100000))));
    check(t.setInt("DRH11", 10000 + random() % 20000));
    check(t.setInt("DRH14", random() % 5000));
    check(t.setInt("DRH23", random() % 3000));
  });
}

template <typename Print>
double seconds(Print print) {
  const auto start = Clock::now();
  print();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Report 80's dialog over `dir`, the month of May 2024 chosen, F12 pressed:
// prints the seconds to the first page of the preview, the processor
// seconds until then of the process and of the print's own thread, the
// seconds to the whole spool and the pages. Runs in a process of its own,
// nothing of the table read before.
int firstPageChild(const fs::path& dir) {
  auto ui = std::make_unique<PreviewOutput>();
  PreviewOutput& preview = *ui;
  setPrintUi(std::move(ui));
  fs::current_path(dir);  // where the preview spool is written
  const AppFolders folders{dir, dir / "LOG", dir.string(), dir, dir / "LOG"};
  AppContext context(folders, [] { return QDateTime(QDate(2024, 5, 20), QTime(10, 0)); });
  TFormDRRep80 dialog(context);
  dialog.show();
  dialog.scopeBox()->choose(reports::Scope::Month);
  dialog.scopeBox()->monthEdit()->SetText("2024.05");
  QApplication::processEvents();
  const double processor = processorSeconds(), own = threadSeconds();
  const auto start = Clock::now();
  dialog.pressOk();
  const std::optional<PreviewOutput::Seen> first = preview.first();
  if (!first || !preview.whole()) return 1;
  std::printf("%.3f %.3f %.3f %.3f %d\n", std::chrono::duration<double>(first->at - start).count(),
              first->processor - processor, first->own - own,
              std::chrono::duration<double>(*preview.whole() - start).count(), preview.pages());
  return 0;
}

// F12 to the first page of report 80 for the month, each run a fresh
// process: the median and the spread of `runs` runs.
void measureFirstPage(const fs::path& dir, const char* layout) {
  constexpr int kRuns = 5;
  {
    xb::Table drh;  // the index is built here, not in the first run
    check(DRHTableOpen(drh, dir));
  }
  const std::string command = fs::read_symlink("/proc/self/exe").string() + " --first-page '" +
                              dir.string() + "' 2>/dev/null";
  std::vector<double> walls, processors, owns, wholes;
  int pages = 0;
  for (int run = 0; run < kRuns; ++run) {
    std::FILE* child = ::popen(command.c_str(), "r");
    double wall = 0, processor = 0, own = 0, whole = 0;
    const bool read = child && std::fscanf(child, "%lf %lf %lf %lf %d", &wall, &processor, &own,
                                           &whole, &pages) == 5;
    if (child) ::pclose(child);
    if (!read) {
      std::fprintf(stderr, "%s: report 80 showed no preview\n", layout);
      std::abort();
    }
    walls.push_back(wall);
    processors.push_back(processor);
    owns.push_back(own);
    wholes.push_back(whole);
  }
  for (auto* figures : {&walls, &processors, &owns, &wholes})
    std::sort(figures->begin(), figures->end());
  std::printf(
      "%s: report 80, F12 to the first page from a fresh process: median %.2f s (%.2f-%.2f, "
      "processor %.2f s, of it the print's own thread %.2f s); to the whole spool (%d pages) "
      "%.2f s (%.2f-%.2f) over %d runs\n",
      layout, walls[kRuns / 2], walls.front(), walls.back(), processors[kRuns / 2],
      owns[kRuns / 2], pages, wholes[kRuns / 2], wholes.front(), wholes.back(), kRuns);
}

void measureMonth(const fs::path& dir, const char* layout) {
  xb::Table drh;
  check(DRHTableOpen(drh, dir));
  const std::string month = "(DRH04 = \"2024.05\") .and. DRH20=\" \"";
  check(drh.setFilter(month));
  drh.setOrder("DRH04");
  drh.setScope("2024.05", "2024.05");  // as the dialogs bound an order by date
  std::printf("%s: report 92 for the month: %.2f s\n", layout,
              seconds([&] { TDRPrt92(dir, drh).PrintDayTotals("92"); }));
  // The reports window's daily chart walks the same order, scope and filter.
  reports::DailySales sales;
  const double chart = seconds([&] { check(reports::dailySales(drh, "DRH", &sales)); });
  std::printf("%s: chart points for the month (%zu days): %.2f s\n", layout, sales.days.size(),
              chart);
  drh.setOrder("DRH10");
  std::printf("%s: report 91 for the month: %.2f s\n", layout,
              seconds([&] { TDRPrt91(dir, drh).PrintDriverTotals("91"); }));
  check(drh.setFilter("DRH04 = \"2024.05\""));
  drh.setOrder("DRH04");
  drh.setScope("2024.05", "2024.05");
  // The cursor's walk alone: what report 80 would cost before printing a
  // line, were rows scattered through the file not read into memory first.
  std::printf("%s: the cursor's walk over the month alone: %.2f s\n", layout, seconds([&] {
                for (check(drh.goTop()); !drh.eof(); check(drh.skip())) {
                }
              }));
  const uint32_t trips = drh.keyCount();
  const double processor = processorSeconds();
  const double wall = seconds([&] { TDRPrt80(dir, drh).PrintSalesByDay("80"); });
  std::printf("%s: report 80 for the month (%u trips): %.2f s (processor %.2f s)\n", layout, trips,
              wall, processorSeconds() - processor);
}

// 5,000 shops with a row in each of the 60 months of 2020-2024.
void measureShopLedger(const fs::path& dir) {
  check(PLTableCreate(dir / "PLMM.DBF"));
  std::mt19937 random(11);
  fill(dir / "PLMM.DBF", 300'000, [&](xb::Table& t, int i) {
    const int month = (i - 1) / 5000;
    check(t.setString("PL01", std::to_string(2020 + month / 12) + two(1 + month % 12)));
    check(t.setString("PL02", key10(1 + (i - 1) % 5000)));
    check(t.setString("PL03", "SHOP" + std::to_string(i % 5000)));
    const int64_t previous = random() % 10'000'000, current = random() % 10'000'000;
    check(t.setInt("PL04", previous));
    check(t.setInt("PL05", current));
    check(t.setInt("PL06", current - previous));
  });
  xb::Table ledger;
  check(PLMMTableOpen(ledger, dir));
  ledger.setOrder("PL05");
  int64_t total = 0;
  std::printf("shop statistics: month filter and total over 300,000 rows: %.2f s\n", seconds([&] {
                check(reports::filterPeriod(ledger, reports::periodKey(2024, 5)));
                check(reports::periodTotal(ledger, &total));
              }));
  std::vector<reports::ShopSales> top;
  std::printf("shop statistics: chart's ten shops: %.3f s\n",
              seconds([&] { check(reports::topShops(ledger, 10, &top)); }));
  TPLPrt50 print(dir, ledger);
  print.Kind = 2;
  print.Count = 999;
  std::printf("shop statistics: 999 falling shops to text: %.2f s\n",
              seconds([&] { print.PrintSalesTrend("50"); }));
}

void copyTemplates(const fs::path& dir) {
  fs::create_directories(dir / "sys");
  for (const auto& entry : fs::directory_iterator(PELMOR_TEMPLATE_DIR))
    fs::copy_file(entry.path(), dir / "sys" / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setMessagePresenter(std::make_unique<Quiet>());
  if (argc == 3 && std::string(argv[1]) == "--first-page") return firstPageChild(argv[2]);
  const fs::path root =
      fs::temp_directory_path() / ("pelmor-reportbench-" + std::to_string(::getpid()));
  setPrintUi(std::make_unique<TextOutput>(root / "out.txt"));
  const struct {
    int months;
    Layout layout;
    const char* name;
  } layouts[] = {{12, Layout::Shuffled, "12 months"},
                 {1, Layout::Shuffled, "one month"},
                 {1, Layout::AsClosed, "one month, as closed"}};
  const std::string only = argc > 1 ? argv[1] : "";
  for (const auto& l : layouts) {
    if (std::string(l.name).find(only) == std::string::npos) continue;
    const fs::path dir = root / l.name;
    fs::create_directories(dir);
    copyTemplates(dir);
    fillTrips(dir, l.months, l.layout);
    measureFirstPage(dir, l.name);
    measureMonth(dir, l.name);
  }
  if (!only.empty()) {
    fs::remove_all(root);
    return 0;
  }
  {
    const fs::path dir = root / "points";
    fs::create_directories(dir);
    copyTemplates(dir);
    check(DRSTableCreate(dir / "DRS.DBF"));
    std::mt19937 random(9);
    fill(dir / "DRS.DBF", 100'000, [&](xb::Table& t, int i) {
      check(t.setString("SLM05", key10(i)));
      check(t.setString("SLM01", "NAME" + std::to_string(i)));
      check(t.setString("DRS01", key10(1 + int(random() % 100000))));
      check(t.setInt("DRS05", random() % 10000));
      check(t.setInt("DRS07", random() % 100));
    });
    xb::Table listed, all;
    check(DRSTableOpen(listed, dir));
    check(DRSTableOpen(all, dir));
    listed.setOrder("DRS05");
    all.setOrder(0);
    std::printf("report 39 over 100,000 customers (all): %.2f s\n",
                seconds([&] { TDRPrt39(dir, listed, all).PrintPointsList("39"); }));
  }
  {
    const fs::path dir = root / "shops";
    fs::create_directories(dir);
    copyTemplates(dir);
    measureShopLedger(dir);
  }
  fs::remove_all(root);
}
