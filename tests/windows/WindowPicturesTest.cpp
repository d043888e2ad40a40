// Pictures of the main windows over the sample data folder, for the README:
// written only when PELMOR_PICTURES names a folder (scripts/screenshots.sh).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "DataFolderFixture.h"
#include "PrintFixtures.h"
#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "WindowProbe.h"
#include "common/AppContext.h"
#include "common/WindowRules.h"
#include "data/tables/ShippedTemplates.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/callerid/CallerIdStation.h"
#include "print/PageSetupModel.h"
#include "print/PrintDate.h"
#include "print/PrintUi.h"
#include "print/xPrtBoard.h"
#include "shell/startup/Startup.h"
#include "shell/WindowRegistry.h"

namespace {

// A month of closed trips up to the sample day, a few a day, so that the
// reports and charts over the sample folder have something to show.
xb::Status addMonthOfTrips(const std::filesystem::path& folder) {
  xb::Table drh;
  if (xb::Status s = DRHTableOpen(drh, folder); !s) return s;
  const char* const customers[][2] = {{"         1", "김철수"}, {"         2", "이영희"},
                                      {"         3", "박민수"}};
  const char* const places[] = {"역전", "시청", "공항", "터미널", "병원", "시장"};
  for (int day = 1; day <= 14; ++day) {
    for (int n = 0; n < 2 + (day * 5) % 4; ++n) {
      const int k = day * 7 + n * 3;
      const int who = (day + n) % 3;
      const std::string driver = "         " + std::to_string(1 + k % 3);
      const int64_t fare = 8000 + (k * 1300) % 27000;
      char date[16], time[8];
      std::snprintf(date, sizeof date, "2024.05.%02d", day);
      std::snprintf(time, sizeof time, "%02d:%02d", 7 + (k * 5) % 16, (k * 13) % 60);
      if (xb::Status s = tryAddRow(
              drh, {{"DRH01", std::string(customers[who][0])},
                    {"DRH02", cp(customers[who][1])},
                    {"DRH04", std::string(date)},
                    {"DRH06", cp(places[k % 6])},
                    {"DRH08", cp(places[(k + 2) % 6])},
                    {"DRH10", driver},
                    {"DRH11", fare},
                    {"DRH14", fare - (k % 4 == 0 ? 2000 : 0)},
                    {"DRH15", std::string(time)}});
          !s)
        return s;
    }
  }
  return xb::Status::ok();
}

// The morning's calls in the caller-ID log: known customers with their
// place of departure, and a caller in neither table, as the log shows them.
xb::Status addCallsOfTheDay(const std::filesystem::path& folder) {
  xb::Table log;
  if (xb::Status s = CIDLOGTableOpen(log, folder); !s) return s;
  const struct {
    const char *time, *line, *tel, *code, *name, *departure, *state, *taker;
  } calls[] = {
      {"09:02:11", "TEL1", "01012345678", "         1", "김철수", "역전 버스정류장 앞", "운행지시", "접수자"},
      {"09:15:40", "TEL2", "025551234", "         2", "이영희", "시청 정문", "접수입력", "접수자"},
      {"10:04:52", "TEL2", "0327776666", "", "", "", "", ""},
      {"10:29:48", "TEL1", "01012345678", "         1", "김철수", "역전 버스정류장 앞", "", ""},
  };
  for (const auto& c : calls) {
    const bool known = *c.code != '\0';
    if (xb::Status s = tryAddRow(log, {{"DATE", std::string("2024.05.15")},
                                      {"TIME", std::string(c.time)},
                                      {"COM", std::string(c.line)},
                                      {"TEL", std::string(c.tel)},
                                      {"DBNAME", std::string(known ? "DRM" : "")},
                                      {"CODE", std::string(c.code)},
                                      {"MEMO", known ? cp("고객성명 : ") + cp(c.name) + "\r" : std::string()},
                                      {"MEMO2", cp(c.departure)},
                                      {"STAT", cp(c.state)},
                                      {"OPNAME", cp(c.taker)}});
        !s)
      return s;
  }
  return xb::Status::ok();
}

// The print dialog answered "screen", and the preview window itself drawn
// into a picture.
class PicturePrintUi : public PrintUi {
 public:
  explicit PicturePrintUi(std::function<void(QWidget*)> save) : save_(std::move(save)) {}
  void runSetup(PageSetupModel& model) override { model.choosePreview(); }
  void showPreview(const std::filesystem::path& spool, int pages) override {
    TFormPrtBoard board(spool, pages);
    if (!board.load()) return;
    board.show();
    save_(&board);
    ++shown;
  }
  int shown = 0;

 private:
  std::function<void(QWidget*)> save_;
};

class WindowPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("PELMOR_PICTURES");
    if (!folder || !*folder) GTEST_SKIP() << "PELMOR_PICTURES names no folder";
    out = folder;
    std::filesystem::create_directories(out);
    ASSERT_TRUE(fixture::buildSampleDataFolder(dir.path()).isOk());
    ASSERT_TRUE(data::installShippedTemplates(PELMOR_SHIPPED_SYS, dir.path()).isOk());
    ASSERT_TRUE(addMonthOfTrips(dir.path()).isOk());
    ASSERT_TRUE(addCallsOfTheDay(dir.path()).isOk());
    installWindowRules();
    // The sample folder's day, when its receptions are open; prints carry
    // it too, so the pictures drawn on any day are the README's.
    context = std::make_unique<AppContext>(resolveAppFolders(), [] {
      return QDateTime(QDate(2024, 5, 15), QTime(10, 30));
    });
    context->setOperatingDate("2024.05.15");
    setPrintDate(QDate(2024, 5, 15));
    station = std::make_unique<CallerIdStation>(*context);
    registerBuiltWindows(registry, *station);
    registry.createLongLived(longLivedWindowOrder(), nullptr, *context);
  }
  void TearDown() override {
    setPrintDate(QDate());
    for (const QString& text : boxes.texts()) std::cout << "told: " << text.toStdString() << "\n";
    for (const std::string& n : registry.longLivedNames()) delete registry.longLived(n);
  }

  // Saves the picture of `window` as `file`; drawn elsewhere than docs/,
  // it is compared with the README's picture, which a changed window leaves
  // behind (on another PC, its fonts differ too).
  void save(QWidget* window, const char* file) {
    QTest::qWait(300);  // windows fill their grids once shown
    const QImage picture = window->grab().toImage();
    EXPECT_TRUE(picture.save(QString::fromStdString((out / file).string())));
    const std::filesystem::path readme = std::filesystem::path(PELMOR_DOCS_DIR) / file;
    std::error_code sameFolder;
    if (std::filesystem::equivalent(out, PELMOR_DOCS_DIR, sameFolder)) return;
    const QImage shown(QString::fromStdString(readme.string()));
    EXPECT_FALSE(shown.isNull()) << readme << " is missing: run scripts/screenshots.sh";
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32) == picture.convertToFormat(QImage::Format_ARGB32))
        << readme << " differs from what the window draws now: run scripts/screenshots.sh";
  }

  // Shows the long-lived window `name` and saves its picture.
  void longLived(const char* name, const char* file) {
    QWidget* window = registry.longLived(name);
    ASSERT_NE(window, nullptr) << name;
    window->show();
    save(window, file);
    window->hide();
  }

  // Opens the modal window `name`, presses `key` in it and saves the
  // picture of the window that key opens.
  void opened(const char* name, int key, const char* file) {
    bool saved = false;
    QTimer::singleShot(0, [&] {
      QPointer<QWidget> window = QApplication::activeModalWidget();
      if (!window) return;
      {
        probe::OtherWindowCloser closer(window, [&](QWidget* other) {
          if (saved) return;
          saved = true;
          save(other, file);
        });
        QTest::keyClick(window.data(), Qt::Key(key));
        QApplication::processEvents();
      }
      if (window) window->close();
    });
    registry.runModal(name, nullptr, *context);
    EXPECT_TRUE(saved) << name;
  }

  // Runs the modal window `name`, does `act` in it, then closes it.
  void inModal(const char* name, std::function<void(QWidget*)> act) {
    bool acted = false;
    QTimer::singleShot(0, [&] {
      QPointer<QWidget> window = QApplication::activeModalWidget();
      if (!window) return;
      acted = true;
      act(window.data());
      QApplication::processEvents();
      if (window) window->close();
    });
    registry.runModal(name, nullptr, *context);
    EXPECT_TRUE(acted) << name;
  }

  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  WorkingFolder working{dir.path()};  // where a print leaves its REPORT.BAK
  ScriptedMessageBoxes boxes;
  std::filesystem::path out;
  std::unique_ptr<AppContext> context;
  std::unique_ptr<CallerIdStation> station;
  WindowRegistry registry;
};

TEST_F(WindowPictures, MainWindowsOfTheSampleFolder) {
  longLived("TFormDRCIDLOG", "caller-id-log.png");
  longLived("TFormDRDay", "reception-desk.png");
  auto* card = registry.longLived("TFormDRGuest");
  ASSERT_NE(card, nullptr);
  longLived("TFormDRGuest", "customer-card.png");
}

// The sales of the sample month by day: the report's chart (F11) and its
// print (F12) shown on the screen.
TEST_F(WindowPictures, SalesReportChartAndPreview) {
  auto monthly = [](QWidget* window) {
    auto* month = window->findChild<QAbstractButton*>(QStringLiteral("RadioButton2"));
    ASSERT_NE(month, nullptr);
    month->click();
  };
  bool charted = false;
  inModal("TFormDRRep90", [&](QWidget* window) {
    monthly(window);
    probe::OtherWindowCloser closer(window, [&](QWidget* chart) {
      if (charted) return;
      charted = true;
      save(chart, "sales-chart.png");
    });
    QTest::keyClick(window, Qt::Key_F11);
    QApplication::processEvents();
  });
  EXPECT_TRUE(charted);

  auto* ui = new PicturePrintUi([this](QWidget* board) { save(board, "report-preview.png"); });
  std::unique_ptr<PrintUi> old = setPrintUi(std::unique_ptr<PrintUi>(ui));
  inModal("TFormDRRep90", [&](QWidget* window) {
    monthly(window);
    QTest::keyClick(window, Qt::Key_F12);
  });
  EXPECT_EQ(ui->shown, 1);
  setPrintUi(std::move(old));
}

}  // namespace
