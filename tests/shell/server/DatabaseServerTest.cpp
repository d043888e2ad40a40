// Client/server mode's connection against a real table server on loopback:
// the log-in the data folder's settings ask for, and each way it fails.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <chrono>
#include <memory>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "data/serving/FolderTableOpener.h"
#include "data/serving/LinkSettings.h"
#include "data/serving/ServedTables.h"
#include "data/tables/CustomerTables.h"
#include "platform/IniFile.h"
#include "platform/table/Table.h"
#include "platform/table/served/ServerLink.h"
#include "platform/table/served/TableServer.h"
#include "shell/server/DatabaseServer.h"

namespace {

// Starts a table server inside the test and connects to it as the program would. The fixture
// serves a temporary data folder, settings() writes the port and password into that folder's
// SLUSER.INI, and connect() logs in with them through a connector. A successful log-in leaves its
// link in the AppContext, where tables are opened through it. A failed one shows this message and
// leaves no link.
const QString kConnectFailure =
    QStringLiteral("데이타베이스 서버 연결 실패\r\r네트워크 또는 전산 관리자 확인 요망");

// A port on loopback nothing listens on.
int closedPort() {
  // Port 0 lets the system pick a free port. The probe closes when it goes out of scope, so the
  // number returned has just been given up.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

struct ServerConnection : ::testing::Test {
  // Declared ahead of the server and the context, which take their paths from these folders and
  // are destroyed before them.
  TempDir program, data;
  ScriptedMessageBoxes boxes;
  // Port 0 again: the real port is known after start() and read with server.port().
  xb::TableServer server{
      xb::TableServerSettings{data.path(), "127.0.0.1", 0, data::kDefaultServerPassword},
      data::folderTableOpener()};
  std::unique_ptr<AppContext> app;

  void SetUp() override {
    XB_ASSERT_OK(DRMTableCreate(data / "DRM.DBF"));
    XB_ASSERT_OK(server.start());
    app = std::make_unique<AppContext>(AppFolders{program.path(), program / "LOG",
                                                  "\\\\127.0.0.1\\D\\DATA\\", data.path(),
                                                  data / "LOG"});
  }
  // A null password writes no LINKPASS, so a fresh file leaves the default password in force. It
  // does not remove a key written by an earlier call.
  void settings(int port, const char* password) {
    IniFile ini(data / "LOG" / "SLUSER.INI");
    ini.writeString("SERVER", "LINKADS", "Y");
    ini.writeInteger("SERVER", "LINKPORT", port);
    if (password) ini.writeString("SERVER", "LINKPASS", password);
  }
  bool connect(ServerConnector& connector) {
    return ConnectDatabaseServer(app->dataFolderText(), app->dataLogFolder(), connector);
  }
};

TEST_F(ServerConnection, TheDefaultPasswordLogsInAndTheTablesOpenThroughIt) {
  settings(server.port(), nullptr);
  TableServerConnector connector(*app);
  ASSERT_TRUE(connect(connector));
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_NE(app->serverLink(), nullptr);
  // Set before the table is opened, which is then expected to come from the server and not from
  // the folder.
  app->setServerMode(true);
  xb::Table drm;
  XB_ASSERT_OK(data::servedTablesOf(*app).open(drm, data::drmTable()));
  EXPECT_TRUE(drm.isServed());

  // Disconnecting drops the connection: its tables fail from then on.
  std::shared_ptr<xb::ServerLink> link = app->serverLink();
  // The test's own shared pointer keeps the link object alive, so it can still be asked whether it
  // is open after the context has let go of it.
  connector.disconnect();
  EXPECT_EQ(app->serverLink(), nullptr);
  EXPECT_FALSE(link->isOpen());
  EXPECT_FALSE(drm.goTop().isOk());
}

TEST_F(ServerConnection, EveryFailureIsToldAndLeavesNoConnection) {
  struct Case {
    const char* name;
    int port;
    const char* password;
  } cases[] = {
      {"wrong password", server.port(), "wrongword"},
      {"no server", closedPort(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings(c.port, c.password);
    // A recorder for this case alone, so the comparison below demands exactly one message per
    // failure.
    ScriptedMessageBoxes told;
    TableServerConnector connector(*app);
    EXPECT_FALSE(connect(connector));
    EXPECT_EQ(told.texts(), QStringList{kConnectFailure});
    EXPECT_EQ(app->serverLink(), nullptr);
  }
}

}  // namespace
