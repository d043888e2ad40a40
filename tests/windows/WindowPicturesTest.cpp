// Pictures of the main windows over the sample data folder, for the README:
// written only when PELMOR_PICTURES names a folder (scripts/screenshots.sh).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "DataFolderFixture.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "WindowProbe.h"
#include "common/AppContext.h"
#include "common/WindowRules.h"
#include "dispatch/CallerIdStation.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"

namespace {

class WindowPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("PELMOR_PICTURES");
    if (!folder || !*folder) GTEST_SKIP() << "PELMOR_PICTURES names no folder";
    out = folder;
    std::filesystem::create_directories(out);
    ASSERT_TRUE(fixture::buildSampleDataFolder(dir.path()).isOk());
    installWindowRules();
    // The sample folder's day, when its receptions are open.
    context = std::make_unique<AppContext>(resolveAppFolders(), [] {
      return QDateTime(QDate(2024, 5, 15), QTime(10, 30));
    });
    context->setOperatingDate("2024.05.15");
    station = std::make_unique<CallerIdStation>(*context);
    registerBuiltWindows(registry, *station);
    registry.createLongLived(longLivedWindowOrder(), nullptr, *context);
  }
  void TearDown() override {
    for (const QString& text : boxes.texts()) std::cout << "told: " << text.toStdString() << "\n";
    for (const std::string& n : registry.longLivedNames()) delete registry.longLived(n);
  }

  void save(QWidget* window, const char* file) {
    QTest::qWait(300);  // windows fill their grids once shown
    EXPECT_TRUE(window->grab().save(QString::fromStdString((out / file).string())));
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

  TempDir dir;
  ProgramFolderOverride program{dir.path()};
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

}  // namespace
