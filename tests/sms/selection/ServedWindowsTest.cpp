// In server mode the customer quick search and the customer text-message
// window open their tables through the table server: with it running they
// work on its tables, with it gone each says the server's open error.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "DataFolderFixture.h"
#include "ScriptedMessageBoxes.h"
#include "SenderContext.h"
#include "StatusAssertions.h"
#include "customers/card/uDRGuestSeek.h"
#include "data/serving/FolderTableOpener.h"
#include "data/serving/LinkSettings.h"
#include "data/serving/ServedTables.h"
#include "dispatch/desk/uDRDay.h"
#include "platform/table/Table.h"
#include "platform/table/served/ServerLink.h"
#include "platform/table/served/TableServer.h"
#include "sms/selection/uDRGuestSMS.h"

namespace {

// Starts a table server on the loopback address over the sample data folder and puts the
// application context into server mode, so windows built from that context open their tables
// through one shared link. The tests build windows with the server up or stopped and compare the
// rows they hold and the message boxes they raise. A stopped server is not started again within a
// test, so checks against a running one must come first.
struct ServedWindows : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  std::unique_ptr<AppContext> context = senderContext(dir, QDateTime::currentDateTime());
  std::unique_ptr<xb::TableServer> server;

  void SetUp() override {
    XB_ASSERT_OK(fixture::buildSampleDataFolder(dir / "DATA"));
    // Port 0 lets the system pick a free port, so the real number is known only after start() and
    // is read back through port() for the connection.
    server = std::make_unique<xb::TableServer>(
        xb::TableServerSettings{dir / "DATA", "127.0.0.1", 0, data::kDefaultServerPassword},
        data::folderTableOpener());
    XB_ASSERT_OK(server->start());
    std::shared_ptr<xb::ServerLink> link;
    XB_ASSERT_OK(xb::ServerLink::connect("127.0.0.1", server->port(), "SYSDBA",
                                         data::kDefaultServerPassword, std::chrono::seconds(10),
                                         &link));
    context->setServerLink(link);
    context->setServerMode(true);
  }
};

TEST_F(ServedWindows, TheirTablesComeFromTheServerAndItsLossIsTold) {
  // Each window shown; answers whether it holds served, open customer rows.
  const std::pair<const char*, std::function<bool(AppContext&)>> windows[] = {
      {"customer text messages",
       [](AppContext& c) {
         // The sender link stays empty because nothing is sent here; the table is examined
         // straight after construction, without showing the window.
         TFormDRGuestSMS window(c, {});
         return window.customers().isServed() && window.customers().recCount() > 0;
       }},
      {"customer quick search",
       [](AppContext& c) {
         TFormDRGuestSeek seek(c);
         seek.show();
         seek.SetItem(4);
         seek.SetSearchText("1");
         seek.RunQuickSearch();
         return seek.SelectedRecNo != 0 || seek.hitRows() > 0;
       }},
  };
  for (bool running : {true, false}) {
    // The context keeps the link made in SetUp, so the second round meets a connection whose
    // server has stopped.
    if (!running) server->stop();
    for (const auto& [name, show] : windows) {
      SCOPED_TRACE(std::string(name) + (running ? ", server running" : ", server gone"));
      ScriptedMessageBoxes boxes;
      EXPECT_EQ(show(*context), running);
      // A server gone is told with what to do about it.
      const QString told = boxes.texts().join("|");
      EXPECT_EQ(told.contains(QString::fromUtf8(data::kServerOpenError)), !running)
          << told.toStdString();
      EXPECT_EQ(told.contains(QStringLiteral("프로그램을 다시 시작하십시오.")), !running)
          << told.toStdString();
    }
  }
}

TEST_F(ServedWindows, TheDeskTellsTheServerGoneAsAnError) {
  server->stop();
  ScriptedMessageBoxes boxes;
  {
    TFormDRDay desk(*context);
    desk.show();
  }
  bool told = false;
  // Boxes with other texts are passed over. The flag makes the test fail when no box carries the
  // sentence, which the loop alone would let through.
  for (const ShownMessage& m : boxes.shown()) {
    if (!m.text.contains(QStringLiteral("프로그램을 다시 시작하십시오."))) continue;
    told = true;
    EXPECT_EQ(m.kind, MessageKind::Warning) << m.text.toStdString();
  }
  EXPECT_TRUE(told) << boxes.texts().join("|").toStdString();
}

}  // namespace
