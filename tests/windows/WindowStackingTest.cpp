// The program's windows beside other programs on the desktop: none stays on
// top of them; each is owned by the main window, so it stands above the
// main menu strip; a window opened from the menu comes up active in front
// of the caller-ID log, the log comes forward when a call comes, and a box
// asked from the main menu while a card is open stands over the card.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "DataFolderFixture.h"
#include "TempDir.h"
#include "WindowProbe.h"
#include "common/AppContext.h"
#include "common/WindowRules.h"
#include "dispatch/callerid/uDRCIDLOG.h"
#include "shell/startup/Startup.h"
#include "shell/uMainZOR.h"

namespace {

class WindowStacking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture::buildWideSampleDataFolder(dir.path()).isOk());
    installWindowRules();
    context = std::make_unique<AppContext>(resolveAppFolders(), [] {
      return QDateTime(QDate(2024, 5, 15), QTime(10, 30));
    });
    program = std::make_unique<Program>(*context);
    program->start();
    context->setOperatingDate("2024.05.15");
    program->showLogWindow();
    log = program->windows().longLived("TFormDRCIDLOG");
    ASSERT_NE(log, nullptr);
    probe::waitUntilActive(log);
  }

  TFormMain& main() { return program->mainWindow(); }

  // Whether `window` is owned by the main window and stays on top of no
  // other program.
  void expectOwnedAndNotOnTop(QWidget* window) {
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_FALSE(window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint))
        << window->metaObject()->className() << " stays on top of every other program";
    EXPECT_EQ(window->windowHandle()->transientParent(), main().windowHandle())
        << window->metaObject()->className() << " is not owned by the main window";
  }

  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  std::unique_ptr<AppContext> context;
  std::unique_ptr<Program> program;
  QWidget* log = nullptr;
};

TEST_F(WindowStacking, AWindowOpenedFromTheMenuComesUpActiveInFrontOfTheLog) {
  QWidget* card = program->windows().longLived("TFormDRGuest");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(frontWindow(), log);
  main().menuItem("MenuDRGuest")->trigger();
  ASSERT_TRUE(probe::waitUntilActive(card));
  EXPECT_EQ(QApplication::activeWindow(), card);
  EXPECT_EQ(frontWindow(), card);
  EXPECT_FALSE(main().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  expectOwnedAndNotOnTop(log);
  expectOwnedAndNotOnTop(card);
  // A call comes: the log comes forward over the card.
  static_cast<TFormDRCIDLOG*>(log)->ShowLastRow();
  ASSERT_TRUE(probe::waitUntilActive(log));
  EXPECT_EQ(frontWindow(), log);
  card->close();
}

TEST_F(WindowStacking, ANoticeAskedFromTheMenuWhileACardIsOpenStandsOverTheCard) {
  QWidget* card = program->windows().longLived("TFormDRGuest");
  ASSERT_NE(card, nullptr);
  main().menuItem("MenuDRGuest")->trigger();
  ASSERT_TRUE(probe::waitUntilActive(card));
  // The operator goes to the main menu: a day without attendance.
  context->setOperatingDate("2024.07.02");
  QApplication::setActiveWindow(&main());
  QWindow* boxOwner = nullptr;
  QString boxText;
  bool boxOnTop = true;
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && boxText.isEmpty()) {
      boxText = box->text();
      boxOwner = box->windowHandle()->transientParent();
      boxOnTop = box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }
    modal->close();  // the notice, then the attendance window it leads to
  });
  closer.start();
  main().menuItem("MenuDay")->trigger();
  closer.stop();
  ASSERT_TRUE(boxText.startsWith(QStringLiteral("금일 근태 현황을"))) << boxText.toStdString();
  EXPECT_EQ(boxOwner, card->windowHandle()) << "the notice is not owned by the card in front";
  EXPECT_FALSE(boxOnTop) << "the notice stays on top of every other program";
  for (const char* name : {"TFormDRDay", "TFormDRGuest"})
    if (QWidget* w = program->windows().longLived(name)) w->close();
}

}  // namespace
