// pelmor-server seen from outside: it serves a data folder to a PC's link
// until SIGTERM, and refuses a command line it cannot serve.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <chrono>

#include "StatusAssertions.h"
#include "TempDir.h"
#include "data/serving/LinkSettings.h"
#include "data/serving/ServedTables.h"
#include "data/tables/CustomerTables.h"
#include "platform/table/Table.h"
#include "platform/table/served/ServerLink.h"

namespace {

QString serverProgram() { return QString::fromLocal8Bit(qgetenv("PELMOR_BIN_DIR")) + "/pelmor-server"; }

TEST(ServerProgram, ServesTheFolderUntilTerminated) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir folder;
  XB_ASSERT_OK(DRMTableCreate(folder / "DRM.DBF"));
  QProcess server;
  server.start(serverProgram(), {"--address", "127.0.0.1", "--port", "0",
                                 QString::fromStdString(folder.path().string())});
  ASSERT_TRUE(server.waitForStarted());
  // Its first line names the port it serves on.
  QByteArray said;
  QRegularExpressionMatch port;
  for (int i = 0; i < 100 && !port.hasMatch(); ++i) {
    server.waitForReadyRead(100);
    said += server.readAllStandardError();
    port = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(QString::fromUtf8(said));
  }
  ASSERT_TRUE(port.hasMatch()) << said.toStdString();

  std::shared_ptr<xb::ServerLink> link;
  XB_ASSERT_OK(xb::ServerLink::connect("127.0.0.1", port.captured(1).toInt(), "SYSDBA",
                                       data::kDefaultServerPassword, std::chrono::seconds(10),
                                       &link));
  xb::Table drm;
  XB_ASSERT_OK(data::OpenServerTable(drm, link, folder / "DRM.DBF"));
  EXPECT_EQ(drm.order(), data::drmTable().orderAfterOpen);

  server.terminate();
  ASSERT_TRUE(server.waitForFinished(10000));
  EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_FALSE(drm.goTop().isOk());  // told at the next call, not hung
}

TEST(ServerProgram, ACommandLineItCannotServeEndsWithTheUsage) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir folder;
  for (const QStringList& args :
       {QStringList{}, QStringList{"--port", "x", QString::fromStdString(folder.path().string())}}) {
    QProcess server;
    server.start(serverProgram(), args);
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitCode(), 2);
    EXPECT_TRUE(server.readAllStandardError().contains("pelmor-server")) << args.join(' ').toStdString();
  }
}

}  // namespace
