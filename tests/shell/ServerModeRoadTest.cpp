// Client/server mode end to end: a PC whose data folder is a network path
// with LINKADS "Y" logs in to a real table server on loopback, takes a call
// on a caller-ID port, looks the caller up through the server, shows the
// log's row, and the log's F2 and the desk's F12 save the trip into the
// data folder's tables.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QHostAddress>
#include <QTableView>
#include <QTest>
#include <QUdpSocket>
#include <cstdlib>

#include "PtyPair.h"
#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "data/serving/FolderTableOpener.h"
#include "data/serving/LinkSettings.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/callerid/CidPortSettings.h"
#include "dispatch/callerid/uDRCIDLOG.h"
#include "dispatch/desk/DeskEntryPanel.h"
#include "dispatch/desk/DeskSession.h"
#include "dispatch/desk/uDRDay.h"
#include "platform/IniFile.h"
#include "platform/table/Table.h"
#include "platform/table/served/TableServer.h"
#include "shell/startup/Startup.h"
#include "shell/uMainZOR.h"

namespace {

// Builds a two-folder office on one machine: a PC folder with its own settings, and a network
// folder that holds the data and is served by a table server on loopback. The test starts the
// whole program on the PC folder, feeds a call through a pseudo-terminal and follows it to the log
// window, the desk and the saved trip. Settings and server must be in place before the program
// starts, since it picks its mode from them. Results are read back from the data folder, not from
// the windows alone.
struct ServerModeRoad : ::testing::Test {
  TempDir pc, net;
  // Members are built in declaration order, so the PC folder exists before its path becomes the
  // program folder.
  ProgramFolderOverride home{pc.path()};
  ScriptedMessageBoxes boxes;
  QUdpSocket relays;  // keeps this PC's relays off the office network
  std::filesystem::path data = net / "127.0.0.1/D/DATA";
  std::unique_ptr<xb::TableServer> server;

  void SetUp() override {
    setenv("PELMOR_NET_ROOT", net.path().c_str(), 1);
    XB_ASSERT_OK(data::makeDefaultDataFolder(data));
    // Port 0 lets the system choose a free port, so parallel runs do not collide. The password is
    // read from the data folder's own settings, which is why the default folder is made first.
    server = std::make_unique<xb::TableServer>(
        xb::TableServerSettings{data, "127.0.0.1", 0,
                                data::readLinkSettings(data / "LOG").password},
        data::folderTableOpener());
    XB_ASSERT_OK(server->start());
    // Two files share this name: the PC's copy says where the data folder is, the data folder's
    // copy says that the server is to be used.
    IniFile(pc / "LOG" / "SLUSER.INI").writeString("SERVER", "ServerName", "\\\\127.0.0.1\\D\\DATA\\");
    IniFile office(data / "LOG" / "SLUSER.INI");
    office.writeString("SERVER", "LINKADS", "Y");
    // Written after start(), when the port actually chosen is known.
    office.writeInteger("SERVER", "LINKPORT", server->port());
    ASSERT_TRUE(relays.bind(QHostAddress::LocalHost, 0));
  }
  // The environment belongs to the process, so the variable would otherwise carry over into later
  // tests.
  ~ServerModeRoad() override { unsetenv("PELMOR_NET_ROOT"); }
};

TEST_F(ServerModeRoad, ACallIsLookedUpThroughTheServerAndItsTripSaved) {
  PtyPair pty;
  // The pseudo-terminal pair needs socat; a machine without it skips the test and does not fail
  // it.
  if (!pty.start()) GTEST_SKIP() << "socat is not available";
  IniFile ini(pc / "LOG" / "DRTYPE.INI");
  ini.writeString("SET", cidPortKey("DRS_CIDOK", 1), "Y");
  ini.writeString("SET", cidPortKey("DRS_CIDPORT", 1), pty.portEnd.toStdString());
  ini.writeString("SET", cidPortKey("DRS_CIDTYPE", 1), "5");
  ini.writeString("SET", "DRS_AUTODRIVE", "N");
  // CID27 holds the number that will call, so the lookup can find this customer.
  addRow(data / "DRM.DBF",
         {{"SLM05", "         7"}, {"SLM01", cp("홍길동")}, {"CID27", "0311234567"}});

  AppContext context(resolveAppFolders(),
                     [] { return QDateTime(QDate(2024, 5, 6), QTime(10, 30)); });
  Program program(context);
  // Set before start(), so that relays sent from then on go to the test's own socket.
  program.station().setRelayTarget(QHostAddress::LocalHost, relays.localPort());
  program.start();
  ASSERT_TRUE(context.serverMode()) << boxes.texts().join("|").toStdString();
  EXPECT_TRUE(program.mainWindow().windowTitle().endsWith(QStringLiteral("  for Client/Server")));
  ASSERT_TRUE(program.station().connected(1));
  CidTables& cid = program.station().tables();
  EXPECT_TRUE(cid.SLC.isServed() && cid.DRM.isServed() && cid.DRS.isServed());
  EXPECT_FALSE(cid.CIDLOG.isServed());  // the log stays on the folder

  auto* log = qobject_cast<TFormDRCIDLOG*>(program.windows().longLived("TFormDRCIDLOG"));
  auto* desk = qobject_cast<TFormDRDay*>(program.windows().longLived("TFormDRDay"));
  ASSERT_NE(log, nullptr);
  ASSERT_NE(desk, nullptr);
  // The frame runs from STX (2) to ETX (3). The literal is split because a hex escape takes every
  // hex digit that follows: "\x021" would be read as one character.
  pty.write(
      "\x02"
      "1 -0311234567\x03");
  // The call arrives through the event loop, so the test polls: up to 500 waits of 10 ms, about
  // five seconds, until the window is visible and has a row.
  for (int i = 0; i < 500 && !(log->isVisible() && log->grid()->model()->rowCount() > 0); ++i)
    QTest::qWait(10);
  ASSERT_EQ(log->grid()->model()->rowCount(), 1);
  EXPECT_TRUE(log->cardText().contains(QStringLiteral("홍길동"))) << log->cardText().toStdString();

  log->ShowLastRow();
  QTest::keyClick(log->grid(), Qt::Key_F2);
  ASSERT_TRUE(desk->isVisible());
  EXPECT_TRUE(desk->session().tables().drm.isServed());
  // The name was never typed; it came from the customer row by way of the call.
  EXPECT_EQ(desk->panel()->edit("xEditDRD02")->text(), QStringLiteral("홍길동"));
  QTest::keyClick(desk->panel()->edit("xEditDRD06"), Qt::Key_F12);
  ASSERT_TRUE(desk->idle()) << boxes.texts().join("|").toStdString();

  // Written where every PC of the office sees it.
  xb::Table drd;
  XB_ASSERT_OK(DRDTableOpen(drd, data));
  ASSERT_EQ(drd.recCount(), 1u);
  XB_ASSERT_OK(drd.goTo(1));
  // The code keeps its leading blanks, so the comparison must include them.
  EXPECT_EQ(drd.getTrimmed("DRD01"), "         7");
  EXPECT_EQ(drd.getTrimmed("DRD31"), "0311234567");
  xb::Table cidlog;
  XB_ASSERT_OK(CIDLOGTableOpen(cidlog, data));
  EXPECT_EQ(cidlog.recCount(), 1u);
  // Only boxes whose text contains this word fail the test; other messages are tolerated here.
  EXPECT_TRUE(boxes.texts().filter(QStringLiteral("에러")).isEmpty())
      << boxes.texts().join("|").toStdString();
}

}  // namespace
