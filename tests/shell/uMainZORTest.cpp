// The main window: roles of the PC, caption, operating date at start, the
// menu's available items and the start-up login.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "FakeCallerIdLink.h"
#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "data/maintenance/FinishedRestoreMark.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/callerid/CallerIdStation.h"
#include "dispatch/callerid/uDRCIDLOG.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "shell/server/DatabaseServer.h"
#include "shell/WindowRegistry.h"
#include "shell/uMainZOR.h"
#include "shell/passwords/xPassOk.h"

namespace {

class FakeConnector : public ServerConnector {
 public:
  bool accepts = true;
  std::vector<std::string> hosts;
  bool connect(const ServerLogin& login) override {
    // The host is noted before the verdict, so a refused attempt is recorded as well.
    hosts.push_back(login.host);
    return accepts;
  }
  void disconnect() override {}
};

// Items that stay enabled on the PC holding the data and are greyed on a network client.
const char* const kMaintenance[] = {"MenuSysTem", "MenuDelete", "MenuBackDiskette", "MenuBackHard"};

class MainWindow : public ::testing::Test {
 protected:
  MainWindow() {
    setenv("PELMOR_NET_ROOT", net.path().c_str(), 1);
    for (const char* w : {"TFormSystem", "TFormDBClear", "TFormBackDiskette", "TFormBackHard"})
      windows.addModal(w, [this, w](QWidget*, AppContext&) {
        opened.push_back(w);
        return 2;
      });
    // A test that registers this name again gets its own action run instead, as the restore test
    // does with its counter.
    windows.addAction("DeleteAllIndexFiles", [] {});
  }
  // Otherwise the next test in the process would inherit a path to a folder that is already
  // deleted.
  ~MainWindow() override { unsetenv("PELMOR_NET_ROOT"); }

  // Makes `folderText` the data folder and writes LINKADS into it.
  void dataFolder(const std::string& folderText, const std::string& linkads,
                  const std::filesystem::path& local) {
    // Two INI files are involved: the program folder's names the data folder, and LINKADS goes
    // into the one inside the data folder. On a local PC both paths are the same file, so the
    // second write adds to the first. The caller passes in local the real directory that
    // folderText resolves to.
    std::filesystem::create_directories(local / "LOG");
    IniFile(program / "LOG" / "SLUSER.INI").writeString("SERVER", "ServerName", folderText);
    IniFile(local / "LOG" / "SLUSER.INI").writeString("SERVER", "LINKADS", linkads);
  }

  // The context is resolved afresh, as at a start, from the folders the
  // test has written so far.
  std::unique_ptr<TFormMain> create(QDateTime now = QDateTime::currentDateTime()) {
    // The clock is frozen at now, so no test depends on how long it runs. A further create()
    // destroys the previous context, so the window built on it has to be gone first; the loops
    // below keep each window inside one iteration.
    app = std::make_unique<AppContext>(resolveAppFolders(), [now] { return now; });
    MainWindowContext c;
    c.app = app.get();
    c.windows = &windows;
    c.callerId = &link;
    c.server = &connector;
    c.openReceptionTable = [](xb::Table&) { return xb::Status::ok(); };
    // Recorded twice: purged shows which tables were cleaned and in what order, while the entry in
    // link.calls places the purge among the link's own calls.
    c.purgeTable = [this](const std::string& table, const std::string&, const std::string&, bool) {
      purged.push_back(table);
      link.calls.push_back("purge " + table);
      return true;
    };
    // Only a flag is set, so the test process survives the program's end.
    c.endProgram = [this] { ended = true; };
    return std::make_unique<TFormMain>(c);
  }

  // Declaration order matters: home is initialised from program, and the folders are destroyed
  // after everything declared below them.
  TempDir program, net;
  ProgramFolderOverride home{program.path()};
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> app;
  WindowRegistry windows;
  FakeCallerIdLink link;
  FakeConnector connector;
  std::vector<std::string> purged, opened;
  bool ended = false;
};

TEST_F(MainWindow, RolesOfThePc) {
  struct Case {
    const char* name;
    std::string folder;
    std::filesystem::path local;
    const char* linkads;
    bool client;
    const char* host;  // "" when no server connection is tried
  } cases[] = {
      {"local", program.path().string() + "/", program.path(), "Y", false, ""},
      {"network", "\\\\SRV\\D\\DATA\\", net.path() / "SRV/D/DATA", "Y", true, "SRV"},
      {"network, LINKADS N", "\\\\SRV\\D\\DATA\\", net.path() / "SRV/D/DATA", "N", true, ""},
      {"host only", "\\\\SRV", net.path() / "SRV", "Y", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dataFolder(c.folder, c.linkads, c.local);
    // The fixture is shared by all four cases, so the records are emptied before each start;
    // otherwise the counts of one listener or relay would add up.
    link.calls.clear();
    purged.clear();
    connector.hosts.clear();
    // With no enabled port a local PC would neither relay nor purge CIDLOG, and the expectations
    // below would fail.
    link.enabledPorts = 1;
    auto main = create();
    main->FormShow();
    EXPECT_EQ(app->role().networkClient, c.client);
    EXPECT_EQ(std::count(link.calls.begin(), link.calls.end(), "listener"), c.client ? 1 : 0);
    EXPECT_EQ(std::count(link.calls.begin(), link.calls.end(), "relay"), c.client ? 0 : 1);
    EXPECT_EQ(app->relayEnabled(), !c.client);
    for (const char* item : kMaintenance)
      EXPECT_EQ(main->menuItem(item)->isEnabled(), !c.client) << item;
    // Comparing whole vectors also fixes the order: DRD is purged before CIDLOG.
    std::vector<std::string> packed;
    if (!c.client) packed = {"DRD", "CIDLOG"};
    EXPECT_EQ(purged, packed);
    // One expectation, derived from the host, is checked in three places: the connector's record,
    // the context's mode and the caption's ending.
    bool server = *c.host != 0;
    std::vector<std::string> hosts;
    if (server) hosts.push_back(c.host);
    EXPECT_EQ(connector.hosts, hosts);
    EXPECT_EQ(app->serverMode(), server);
    EXPECT_EQ(main->windowTitle().endsWith(QStringLiteral("  for Client/Server")), server);
    EXPECT_TRUE(main->windowTitle().startsWith(
        QStringLiteral("콜택시/콜밴 고객관리 - Pentavo  ( 운행일자: ")));
  }
}

TEST_F(MainWindow, AFailedServerConnectionSaysSoAndGoesOnLocally) {
  dataFolder("\\\\SRV\\D\\DATA\\", "Y", net.path() / "SRV/D/DATA");
  // Set before the window exists, because the start itself makes the attempt.
  connector.accepts = false;
  auto main = create();
  main->FormShow();
  EXPECT_FALSE(app->serverMode());
  EXPECT_TRUE(boxes.texts().contains(
      QStringLiteral("데이타베이스 서버 연결 실패\r\r네트워크 또는 전산 관리자 확인 요망")));
  EXPECT_FALSE(main->windowTitle().contains(QStringLiteral("Client/Server")));
}

TEST_F(MainWindow, NoEnabledPortMeansNoRelayAndNoLogCleanUp) {
  link.enabledPorts = 0;
  auto main = create();
  main->FormShow();
  EXPECT_FALSE(app->relayEnabled());
  // DRD is still purged, as that clean-up does not depend on the ports.
  EXPECT_EQ(purged, std::vector<std::string>{"DRD"});
}

TEST_F(MainWindow, CallerIdLogIsCleanedUpBeforeAnyPortOpensIt) {
  dataFolder(program.path().string() + "/", "Y", program.path());
  link.enabledPorts = 2;
  auto main = create();
  main->FormShow();
  // Gives the position of the first matching call, or the list's size when there is none. The two
  // assertions that follow rule out the second case: a missing "ports" would sit at the end and
  // make the purge look earlier.
  auto at = [this](const std::string& call) {
    return std::find(link.calls.begin(), link.calls.end(), call) - link.calls.begin();
  };
  ASSERT_LT(at("purge CIDLOG"), std::ptrdiff_t(link.calls.size()));
  ASSERT_LT(at("ports"), std::ptrdiff_t(link.calls.size()));
  EXPECT_LT(at("purge CIDLOG"), at("ports"));
}

// Qt returns the application name as long as no display name is set, so finding the two equal
// shows that none was set.
TEST_F(MainWindow, CaptionIsNotExtendedByTheDesktop) {
  auto main = create();
  main->FormShow();
  // A display name would be appended by Qt to every window's caption.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
  EXPECT_EQ(applicationTitle(), QStringLiteral("콜택시/콜밴 고객관리 - Pentavo"));
  EXPECT_EQ(main->windowTitle().count(applicationTitle()), 1);
}

TEST_F(MainWindow, ToolbarButtonsHaveAPictureAndTheirHintShowsInTheStatusLine) {
  auto main = create();
  main->show();
  auto* status = main->findChild<QStatusBar*>();
  ASSERT_NE(status, nullptr);
  const std::pair<const char*, QString> buttons[] = {
      {"SpeedButtonDay", QStringLiteral("운행일보 접수처리")},
      {"SpeedButtonDRRep90", QStringLiteral("기간별 매출현황(드라이버/업소/고객)")},
      {"SpeedButtonDRGuest", QStringLiteral("고객 자료관리")},
      {"SpeedButtonDRGuestSMS", QStringLiteral("고객 문자메세지(SMS)")},
      {"SpeedButtonCorp", QStringLiteral("업소(업체) 자료관리")},
      {"SpeedButtonCID", QStringLiteral("발신자 번호 현황 (List)")},
      {"SpeedButtonSMSCall", QStringLiteral("문자메세지 (바로전송)")},
  };
  // Starts as a null image, so the first button passes with any picture; each later one is
  // compared with its direct predecessor.
  QImage previous;
  for (const auto& [name, hint] : buttons) {
    auto* button = main->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_FALSE(button->icon().isNull()) << name;
    QImage picture = button->icon().pixmap(24, 24).toImage();
    EXPECT_NE(picture, previous) << name << ": the same picture as the button before";
    previous = picture;
    // The event is made by hand, so no real pointer is needed, and sendEvent delivers it before
    // returning, so the status line can be read at once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(status->currentMessage(), hint) << name;
  }
  // Leaving a button empties the line; entering the window itself then brings up the general
  // prompt.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(main->findChild<QToolButton*>("SpeedButtonSMSCall"), &leave);
  EXPECT_EQ(status->currentMessage(), QString());
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(main.get(), &enter);
  EXPECT_EQ(status->currentMessage(), QStringLiteral("원하시는 작업을 선택하세요."));
}

// The day changes at six. With the clock on 5 March, a start at 05:59 settles on 2024.03.04 and
// one at 06:00 stays on 2024.03.05. The caption names the 5th in both cases.
TEST_F(MainWindow, StartBeforeSixMovesTheDateButNotTheCaption) {
  for (auto [time, date] : {std::pair{"05:59", "2024.03.04"}, std::pair{"06:00", "2024.03.05"}}) {
    QDateTime now(QDate(2024, 3, 5), QTime::fromString(time, "HH:mm"));
    auto main = create(now);
    main->FormShow();
    main->FormActivate();  // activations leave the date alone
    EXPECT_EQ(app->operatingDate(), "2024.03.05") << time;
    main->SettleStartDate();
    EXPECT_EQ(app->operatingDate(), date) << time;
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("운행일자: 2024.03.05"))) << time;
    // Put back to the 5th so that a repeated settling would show: in the 05:59 case it would move
    // the date to the 4th again.
    app->setOperatingDate("2024.03.05");
    main->SettleStartDate();  // once only
    main->FormActivate();
    EXPECT_EQ(app->operatingDate(), "2024.03.05");
  }
}

TEST_F(MainWindow, ItemsOfWindowsNotBuiltAreDisabled) {
  // Registered before create(), so that the menu finds this window and enables its item. MenuExit
  // is enabled without any window registered by the test.
  windows.addModal("TFormLogoZOR", [](QWidget*, AppContext&) { return 1; });
  auto main = create();
  EXPECT_TRUE(main->menuItem("MenuLogo")->isEnabled());
  EXPECT_TRUE(main->menuItem("MenuExit")->isEnabled());
  for (const char* item : {"MenuDay", "MenuDRGuest", "MenuDRRep90", "MenuCorpMain", "MenuCIDLIST",
                           "MenuCIDsetup", "MenuPostMain", "MenuCoinMain", "MenuPassWord"})
    EXPECT_FALSE(main->menuItem(item)->isEnabled()) << item;
  // Visibility is the action's own flag, so it can be checked although the window is never shown.
  for (const char* hidden :
       {"MenuSysDate", "MenuDRRep94", "MenuDRRep95", "MenuDRWooSu", "MenuDRHuman", "MenuDRRep39"})
    EXPECT_FALSE(main->menuItem(hidden)->isVisible()) << hidden;
}

// A window that is built but left out of the catalog leaves its item grey:
// with every built window registered, every item of the menu is available.
TEST_F(MainWindow, EveryItemIsAvailableWithTheBuiltWindowsRegistered) {
  // The fixture's app is still empty here, and the windows must be registered before create()
  // fills it, so the catalog gets a context of its own.
  AppContext catalogContext{resolveAppFolders()};
  CallerIdStation station{catalogContext};
  registerBuiltWindows(windows, station);
  auto main = create();
  // Qt adds actions of its own to a main window, for instance to toggle toolbars; the name prefix
  // leaves those out.
  for (QAction* item : main->findChildren<QAction*>()) {
    // Hidden items are shown by the start's checks, disabled until then.
    if (!item->objectName().startsWith(QStringLiteral("Menu")) || !item->isVisible()) continue;
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString() << " "
                                   << item->text().toStdString();
  }
}

TEST_F(MainWindow, GuardedItemAsksTheAdministratorPassword) {
  writeFile(program / "LOG" / "SLUSER.INI", "[PASS]\r\nPassBack=Boss9\r\n");
  int runs = 0;
  windows.addModal("TFormDRRep91", [&](QWidget*, AppContext&) { return ++runs; });
  windows.addModal("TFormDRRep90", [&](QWidget*, AppContext&) { return ++runs; });
  bool answer = false;
  int asked = 0;
  // The prompt is global to the process and this one refers to local variables, so the old one is
  // put back before the test returns.
  PasswordPrompt old = setPasswordPrompt([&](const PasswordRequest& r) {
    EXPECT_TRUE(r.adminMode);
    ++asked;
    return answer;
  });
  auto main = create();
  // Refused: asked becomes 1 and runs stays 0. Accepted: asked is 2 and runs is 1. The unguarded
  // MenuDRRep90 then raises runs to 2 without a further question.
  main->menuItem("MenuDRRep91")->trigger();
  EXPECT_EQ(runs, 0);
  answer = true;
  main->menuItem("MenuDRRep91")->trigger();
  EXPECT_EQ(runs, 1);
  main->menuItem("MenuDRRep90")->trigger();  // not guarded
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(asked, 2);
  setPasswordPrompt(old);
}

TEST_F(MainWindow, RestoreDeletesIndexFilesOnlyAfterOk) {
  int deletions = 0;
  int restoreResult = 2;
  // Captured by reference, so changing restoreResult is enough to make the second restore end with
  // OK.
  windows.addModal("TFormBackHard", [&](QWidget*, AppContext&) { return restoreResult; });
  windows.addAction("DeleteAllIndexFiles", [&] { ++deletions; });
  link.portConnected = {false, true, false, false};
  auto main = create();
  main->menuItem("MenuBackHard")->trigger();
  EXPECT_EQ(deletions, 0);
  restoreResult = 1;
  main->menuItem("MenuBackHard")->trigger();
  EXPECT_EQ(deletions, 1);
  // One port was connected before the restores, and the same one must be connected afterwards.
  EXPECT_EQ(link.portConnected, (std::array<bool, 4>{false, true, false, false}));
}

TEST_F(MainWindow, SystemCheckRunsWhenTheReceptionTableIsMissing) {
  auto main = create();
  main->menuItem("MenuSysTem")->trigger();
  EXPECT_FALSE(ended);
  EXPECT_EQ(opened, std::vector<std::string>{"TFormSystem"});
}

TEST_F(MainWindow, ARestoreFinishedByAnotherStartIsToldOnceAtTheNextActivation) {
  auto main = create();
  main->FormActivate();
  // Lets notices queued by the first activation appear, so that before is a settled count and a
  // later box can only come from the mark.
  QApplication::processEvents();
  const size_t before = boxes.texts().size();
  // Written straight into the data folder, just as a start on another PC would leave it.
  data::markRestoreFinished(app->dataFolder());  // another PC's start
  main->FormActivate();
  QApplication::processEvents();
  ASSERT_EQ(boxes.texts().size(), before + 1);
  EXPECT_TRUE(boxes.texts().back().contains(QStringLiteral("자료 복구를 마저 끝냈습니다")));
  main->FormActivate();
  QApplication::processEvents();
  EXPECT_EQ(boxes.texts().size(), before + 1);
}

TEST_F(MainWindow, ReceptionWithoutAttendanceTableOpensAttendanceFirst) {
  std::vector<std::string> order;
  windows.addModal("TFormDRMon", [&](QWidget*, AppContext&) {
    order.push_back("attendance");
    return 1;
  });
  windows.addLongLived("TFormDRDay", [&](QWidget*, AppContext&) { return new QWidget; });
  auto main = create(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  // Long-lived windows exist before they are used; the menu item only has to show this one.
  windows.createLongLived({"TFormDRDay"}, main.get(), *app);
  main->menuItem("MenuDay")->trigger();
  EXPECT_EQ(order, std::vector<std::string>{"attendance"});
  EXPECT_TRUE(
      boxes.texts().contains(QStringLiteral("금일 근태 현황을 먼저 확인해 주시기 바랍니다.")));
  EXPECT_TRUE(windows.longLived("TFormDRDay")->isVisible());

  // An empty file is enough, since its presence is what counts. The name carries the operating
  // month: 2024.03 gives M202403.DBF.
  writeFile(program / "MONTH" / "M202403.DBF", "");
  order.clear();
  main->menuItem("MenuDay")->trigger();
  EXPECT_TRUE(order.empty());
  // The factory made this widget without a parent, so the test frees it.
  delete windows.longLived("TFormDRDay");
}

// A stored PassWord makes the start ask. Refusal must end the program, shut the caller-ID link
// down and leave the login marked as not done.
TEST_F(MainWindow, CancelledStartupLoginEndsTheProgram) {
  writeFile(program / "LOG" / "SLUSER.INI", "[PASS]\r\nPassWord=u1\r\n");
  PasswordPrompt old = setPasswordPrompt([](const PasswordRequest&) { return false; });
  auto main = create();
  main->show();
  EXPECT_FALSE(main->StartupLogin());
  EXPECT_TRUE(ended);
  EXPECT_FALSE(main->StartupPasswordDone);
  EXPECT_NE(std::find(link.calls.begin(), link.calls.end(), "shutdown"), link.calls.end());
  setPasswordPrompt(old);
}

TEST_F(MainWindow, AltF12RunsTheCallerIdTestCall) {
  auto main = create();
  QTest::keyClick(main.get(), Qt::Key_F12);
  // F12 alone does nothing, so the count of 1 below belongs to the Alt combination.
  EXPECT_EQ(std::count(link.calls.begin(), link.calls.end(), "test call"), 0);
  QTest::keyClick(main.get(), Qt::Key_F12, Qt::AltModifier);
  EXPECT_EQ(std::count(link.calls.begin(), link.calls.end(), "test call"), 1);
}

TEST_F(MainWindow, DateCommandSetsTheDateAndCaptionAndChecksTheNewMonth) {
  // An empty answer stands for a cancelled picker; the picker reads it by reference at each
  // opening.
  std::optional<QDate> answer;
  QDate offered;
  windows.setDatePicker([&](QWidget*, QDate initial) {
    offered = initial;
    return answer;
  });
  int attendance = 0;
  windows.addModal("TFormDRMon", [&](QWidget*, AppContext&) { return ++attendance; });
  // March has its attendance table, so moving within March must not open the attendance window.
  writeFile(program / "MONTH" / "M202403.DBF", "");
  auto main = create(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  main->FormShow();
  const QString startCaption = main->windowTitle();

  main->menuItem("MenuSysDate")->trigger();  // cancelled
  EXPECT_EQ(offered, QDate(2024, 3, 5));
  EXPECT_EQ(app->operatingDate(), "2024.03.05");
  EXPECT_EQ(main->windowTitle(), startCaption);

  answer = QDate(2024, 3, 20);  // same month: its attendance table exists
  main->menuItem("MenuSysDate")->trigger();
  EXPECT_EQ(app->operatingDate(), "2024.03.20");
  // The date command puts three spaces before the bracket where the start caption has two, and
  // this comparison is exact.
  EXPECT_EQ(main->windowTitle(),
            QStringLiteral("콜택시/콜밴 고객관리 - Pentavo   ( 운행일자: 2024.03.20 )"));
  EXPECT_EQ(attendance, 0);

  answer = QDate(2024, 4, 1);  // a month without its attendance table
  // April has no M202404.DBF, so the notice and the attendance window come up, but the new date is
  // kept all the same.
  main->menuItem("MenuSysDate")->trigger();
  EXPECT_EQ(app->operatingDate(), "2024.04.01");
  EXPECT_EQ(attendance, 1);
  EXPECT_TRUE(
      boxes.texts().contains(QStringLiteral("당월 근태 현황을 먼저 확인해 주시기 바랍니다.")));
}

// One operating date for every window: the date command's change reaches
// the caller-ID log, which judges its selected call on the new date.
TEST_F(MainWindow, ADateCommandReachesTheCallerIdLogWindow) {
  ASSERT_TRUE(CIDLOGTableCreate(program / "CIDLOG.DBF"));
  ASSERT_TRUE(DRDTableCreate(program / "DRD.DBF"));
  // The call is logged on the 5th, while the reception with the same number is dated the 20th. The
  // button F8 therefore becomes available only once the operating date is the 20th.
  addRow(program / "CIDLOG.DBF",
         {{"DATE", "2024.03.05"}, {"TIME", "09:00:01"}, {"TEL", "0311234567"}});
  addRow(program / "DRD.DBF", {{"DRD04", "2024.03.20"}, {"DRD31", "0311234567"}});
  writeFile(program / "MONTH" / "M202403.DBF", "");
  windows.setDatePicker([](QWidget*, QDate) { return QDate(2024, 3, 20); });
  auto main = create(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  main->FormShow();
  CidLogLinks links;
  links.gotoReception = [](const std::string&, int64_t) {};
  // Shares the context with the main window; that is the only link between the two that the test
  // sets up.
  TFormDRCIDLOG log(*app, links);
  log.show();
  auto* reminder = log.findChild<QPushButton*>("BitBtnF8");
  // The button follows the selected call, so a row must be selected for the checks to mean
  // anything.
  ASSERT_EQ(log.grid()->currentIndex().row(), 0);
  EXPECT_FALSE(reminder->isEnabled());  // no reception on the 5th

  main->menuItem("MenuSysDate")->trigger();
  EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("운행일자: 2024.03.20")));
  EXPECT_TRUE(reminder->isEnabled());
}

TEST_F(MainWindow, CallerIdLogCleanUpAsksAndNeedsTheOpenLog) {
  ASSERT_TRUE(CIDLOGTableCreate(program / "CIDLOG.DBF"));
  xb::Table log;
  ASSERT_TRUE(CIDLOGTableOpen(log, program.path()));
  for (const char* date : {"2024.03.04", "2024.03.05", "2024.03.06"}) {
    ASSERT_NO_FATAL_FAILURE(addRow(log, {{"DATE", date}}));
  }
  // Counts by stepping in record order: each successful skip leaves one record behind, and the
  // skip from the last record to the end counts that one. Three records thus give 3, and an empty
  // table gives 0.
  auto rows = [&log] {
    uint32_t n = 0;
    log.setOrder(0);
    if (!log.goTop()) return n;
    while (!log.eof() && log.skip(1)) ++n;
    return n;
  };
  const QString done = QStringLiteral("정상적으로 자료정리가 완료되었습니다.");
  auto main = create(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));

  link.log = &log;
  main->menuItem("MenuCIDPack")->trigger();  // answered No
  // value(0) yields an empty string if no box came up, so the test fails here instead of crashing.
  EXPECT_EQ(boxes.texts().value(0),
            QStringLiteral("오늘 일자 : 2024.03.05\r\r"
                           "오늘 일자를 제외한 모든 발신자 번호 자료를 삭제하시겠습니까?"));
  EXPECT_EQ(rows(), 3u);

  link.log = nullptr;  // no port connected: the log is not open
  boxes.answer(true);
  main->menuItem("MenuCIDPack")->trigger();
  EXPECT_FALSE(boxes.texts().contains(done));

  link.log = &log;
  boxes.answer(true);
  main->menuItem("MenuCIDPack")->trigger();
  EXPECT_TRUE(boxes.texts().contains(done));
  // Of the 4th, 5th and 6th only the operating date's row is left; the later date is deleted as
  // well.
  EXPECT_EQ(rows(), 1u);
}

TEST_F(MainWindow, AcceptedStartupLoginIsAskedOncePerRun) {
  writeFile(program / "LOG" / "SLUSER.INI", "[PASS]\r\nPassWord=u1\r\n");
  int asked = 0;
  PasswordPrompt old = setPasswordPrompt([&](const PasswordRequest& r) {
    EXPECT_FALSE(r.adminMode);
    ++asked;
    return true;
  });
  auto main = create();
  main->show();
  EXPECT_TRUE(main->StartupLogin());
  // The second call succeeds through the done flag, without prompting.
  EXPECT_TRUE(main->StartupLogin());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(main->StartupPasswordDone);
  setPasswordPrompt(old);
}

TEST_F(MainWindow, ALowScreenIsWarnedOfAndTheStripSpansTheScreen) {
  // The whole screen, including areas taken by panels, because the strip is expected to span its
  // full width.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  auto main = create();
  const QString warning = QStringLiteral(
      "이 프로그램은 화면 1024 x 768\"로 제작되어있습니다.\r\r"
      "사용하는  컴퓨터의 화면크기를 재조정하시면 정상적\r\r으로 사용할 수 있습니다");
  // Compared as a condition, so the test holds on low and high screens alike.
  EXPECT_EQ(boxes.texts().contains(warning), screen.height() < 768);
  EXPECT_EQ(main->pos(), QPoint(0, 0));
  EXPECT_EQ(main->width(), screen.width());
}

TEST_F(MainWindow, BackgroundPictureIsLogoElseMain) {
  struct Case {
    bool logo, main;
    int width;  // of the picture shown; 0: none, the window is only the strip
  } cases[] = {{true, true, 40}, {false, true, 60}, {false, false, 0}};
  // Removes what the previous case left, then writes the picture if wanted. The result is false
  // only when saving fails. The widths 40 and 60 later tell which file was shown.
  auto picture = [this](const char* name, bool present, int width) {
    std::filesystem::remove(program / name);
    return !present || QImage(width, 20, QImage::Format_RGB32)
                           .save(QString::fromStdString((program / name).string()), "JPG");
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(picture("LOGO.JPG", c.logo, 40));
    ASSERT_TRUE(picture("MAIN.JPG", c.main, 60));
    auto window = create();
    auto* shown = qobject_cast<QLabel*>(window->centralWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixmap().width(), c.width) << c.width;
    if (!c.width) {
      // Without a picture the window is just as high as the strip.
      EXPECT_EQ(window->height(), 101);
    }
  }
}

}  // namespace
