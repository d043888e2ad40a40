// Opening tables through a real table server on loopback, as a PC in
// client/server mode opens them: the server runs the folder's open
// procedures; every failure leaves the table closed with the one text.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "data/serving/FolderTableOpener.h"
#include "data/serving/LinkSettings.h"
#include "data/serving/ServedTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TableProcedures.h"
#include "platform/table/Table.h"
#include "platform/table/served/ServerLink.h"
#include "platform/table/served/TableServer.h"

namespace {

struct ServedTables : ::testing::Test {
  TempDir folder;
  std::unique_ptr<xb::TableServer> server;
  std::shared_ptr<xb::ServerLink> link;

  void SetUp() override {
    XB_ASSERT_OK(DRMTableCreate(folder / "DRM.DBF"));
    addRow(folder / "DRM.DBF", {{"SLM05", "         7"}, {"SLM01", "KIM"}});
    server = std::make_unique<xb::TableServer>(
        xb::TableServerSettings{folder.path(), "127.0.0.1", 0, data::kDefaultServerPassword},
        data::folderTableOpener());
    XB_ASSERT_OK(server->start());
    XB_ASSERT_OK(xb::ServerLink::connect("127.0.0.1", server->port(), "SYSDBA",
                                         data::kDefaultServerPassword, std::chrono::seconds(10),
                                         &link));
  }
};

TEST_F(ServedTables, ARegisteredTableOpensThroughItsOpenProcedureOnTheServer) {
  ASSERT_FALSE(std::filesystem::exists(data::indexPathOf(folder / "DRM.DBF")));
  xb::Table drm;
  XB_ASSERT_OK(data::OpenServerTable(drm, link, folder / "DRM.DBF"));
  EXPECT_TRUE(drm.isServed());
  EXPECT_EQ(drm.path(), folder / "DRM.DBF");  // where the unit of work finds its folder
  // Tags built on the server's disk, the table's own order selected.
  EXPECT_TRUE(std::filesystem::exists(data::indexPathOf(folder / "DRM.DBF")));
  EXPECT_EQ(drm.order(), data::drmTable().orderAfterOpen);
  ASSERT_TRUE(drm.setOrder("SLM05"));
  XB_ASSERT_OK(drm.seek("         7", false));
  EXPECT_TRUE(drm.found());
  EXPECT_EQ(drm.getString("SLM01").substr(0, 3), "KIM");
}

TEST_F(ServedTables, AnyOtherTableOfTheFolderOpensInNaturalOrder) {
  XB_ASSERT_OK(xb::createTable(folder / "M202405.DBF", {{"DRMON02", 'C', 10, 0}}, 1));
  addRow(folder / "M202405.DBF", {{"DRMON02", "PARK"}});
  xb::Table month;
  XB_ASSERT_OK(data::OpenServerTable(month, link, folder / "M202405.DBF"));
  EXPECT_EQ(month.order(), 0);
  XB_ASSERT_OK(month.goTop());
  EXPECT_EQ(month.getString("DRMON02").substr(0, 4), "PARK");
}

TEST_F(ServedTables, AFailureLeavesTheTableClosedWithTheOneText) {
  std::shared_ptr<xb::ServerLink> closed;
  XB_ASSERT_OK(xb::ServerLink::connect("127.0.0.1", server->port(), "SYSDBA",
                                       data::kDefaultServerPassword, std::chrono::seconds(10),
                                       &closed));
  closed->close();
  struct Case {
    const char* name;
    std::shared_ptr<xb::ServerLink> link;
    const char* file;
    bool gone;  // the connection is gone: the text goes on with what to do
  } cases[] = {
      {"missing table", link, "NOPE.DBF", false},
      {"closed connection", closed, "DRM.DBF", true},
      {"no connection", nullptr, "DRM.DBF", true},
  };
  const QString restart = QStringLiteral("프로그램을 다시 시작하십시오.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xb::Table table;
    XB_ASSERT_OK(DRMTableOpen(table, folder.path()));  // closed first, whatever it held
    const xb::Status s = data::OpenServerTable(table, c.link, folder / c.file);
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().startsWith(QString::fromUtf8(data::kServerOpenError)))
        << s.message().toStdString();
    EXPECT_EQ(s.message().contains(restart), c.gone) << s.message().toStdString();
    EXPECT_FALSE(table.isOpen());
  }
  // The connection that was refused a table still serves.
  xb::Table drm;
  XB_EXPECT_OK(data::OpenServerTable(drm, link, folder / "DRM.DBF"));
}

TEST_F(ServedTables, ASourceOpensThroughTheServerOnlyWhenServed) {
  for (bool served : {false, true}) {
    xb::Table drm;
    XB_ASSERT_OK(data::TableSource(folder.path(), link, served).open(drm, data::drmTable()));
    EXPECT_EQ(drm.isServed(), served);
    EXPECT_EQ(drm.order(), data::drmTable().orderAfterOpen);
  }
}

}  // namespace
