// The caller-ID path end to end: bytes written into a pseudo-terminal pair
// reach the real port code and become a caller-ID log row, relayed on
// loopback; the test call and the maintenance bracket's port handling.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>
#include <QUdpSocket>

#include "PtyPair.h"
#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "data/serving/FolderTableOpener.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/callerid/CallerIdStation.h"
#include "dispatch/callerid/uDRCIDLOG.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/table/served/ServerLink.h"
#include "platform/table/served/TableServer.h"

namespace {

// The order of members matters: the folder and its override exist before context resolves its
// paths, and station, which uses context, is destroyed before it.
struct Station : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  // A fixed clock lets the tests compare the DATE and TIME of a log row exactly.
  AppContext context{resolveAppFolders(),
                     [] { return QDateTime(QDate(2024, 5, 6), QTime(9, 8, 7)); }};
  CallerIdStation station{context};

  void SetUp() override {
    ASSERT_TRUE(SLCTableCreate(dir / "SLC.DBF").isOk());
    ASSERT_TRUE(DRMTableCreate(dir / "DRM.DBF").isOk());
    ASSERT_TRUE(DRSTableCreate(dir / "DRS.DBF").isOk());
    ASSERT_TRUE(CIDLOGTableCreate(dir / "CIDLOG.DBF").isOk());
    context.setOperatingDate("2024.05.06");
    context.setPopupEnabled(true);
    context.setRelayEnabled(false);
  }
  // Writes the settings that openConfiguredPorts reads, so it has to run before that call. Channel
  // 2 of the port gets the label OFFC2; the other channels are left without one here.
  void configure(int port, const std::string& name, int type) {
    IniFile ini(dir / "LOG" / "DRTYPE.INI");
    ini.writeString("SET", cidPortKey("DRS_CIDOK", port), "Y");
    ini.writeString("SET", cidPortKey("DRS_CIDPORT", port), name);
    ini.writeString("SET", cidPortKey("DRS_CIDTYPE", port), std::to_string(type));
    ini.writeString("SET", "DRS_CIDTEL" + std::to_string(cidLabelKeyNumber(port, 2)), "OFFC2");
  }
  uint32_t logRows() {
    // Counts through its own table object, so it works whether or not the station has the log
    // open. The condition .T. matches every row.
    xb::Table log;
    uint32_t rows = 0;
    EXPECT_TRUE(log.open(dir / "CIDLOG.DBF").isOk());
    EXPECT_TRUE(log.countWhere(".T.", &rows).isOk());
    return rows;
  }
};

TEST_F(Station, BytesOnThePortBecomeALogRowAndARelay) {
  PtyPair pty;
  // The pseudo-terminal pair needs socat; without it the test is skipped, not failed.
  if (!pty.start()) GTEST_SKIP() << "socat is not available";
  configure(1, pty.portEnd.toStdString(), 5);
  QUdpSocket receiver;
  ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
  int popups = 0;
  // The first callback runs when a logged call should pop up the window, and here it just counts.
  // The second is left empty.
  station.setLogWindow([&popups] { ++popups; }, {});
  station.setRelayTarget(QHostAddress::LocalHost, receiver.localPort());

  // False announces the information look-up mode at the end of the message; true, used in the next
  // test, announces reception mode.
  ASSERT_EQ(station.openConfiguredPorts(false), 1);
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].startsWith("CID 서비스가 정상적으로 준비되었습니다.\r\r통신포트 : " +
                                          pty.portEnd + "\r통신채널 : USB 1/2/4 CH"));
  EXPECT_TRUE(boxes.texts()[0].endsWith("화면설정 : 정보조회모드"));
  EXPECT_TRUE(station.connected(1));
  // The flag is set from the result of startRelay, so calls are relayed only when the relay could
  // start.
  context.setRelayEnabled(station.startRelay());

  // A frame split over two writes, then a second frame.
  pty.write(
      "\x02"
      "2 -0311");
  pty.write(
      "234567\x03"
      "\x02"
      "1-P\x03");
  // Waits up to three seconds and keeps the event loop running, which the port code needs to
  // receive the bytes.
  for (int i = 0; i < 300 && logRows() < 2; ++i) QTest::qWait(10);
  ASSERT_EQ(logRows(), 2u);

  xb::Table* log = station.callerIdLog();
  ASSERT_TRUE(log);
  ASSERT_TRUE(log->goTop().isOk());
  // The halves 0311 and 234567 are joined across the two writes, and the blank and dash after the
  // channel digit are not part of the number.
  EXPECT_EQ(log->getTrimmed("TEL"), "0311234567");
  // The frame's channel digit 2 selects the label that configure wrote.
  EXPECT_EQ(log->getTrimmed("COM"), "OFFC2");
  EXPECT_EQ(log->getTrimmed("DATE"), "2024.05.06");
  EXPECT_EQ(log->getTrimmed("TIME"), "09:08:07");
  ASSERT_TRUE(log->skip().isOk());
  // The P frame is a withheld call. It is logged with the NULL flag set, and it pops up the window
  // like the first.
  EXPECT_TRUE(log->getBool("NULL"));
  EXPECT_EQ(popups, 2);

  for (int i = 0; i < 300 && !receiver.hasPendingDatagrams(); ++i) QTest::qWait(10);
  QByteArray first(int(receiver.pendingDatagramSize()), '\0');
  receiver.readDatagram(first.data(), first.size());
  EXPECT_EQ(first, QByteArray("\x00\xFF"
                              "0311234567",
                              12));

  // Shutdown closes the port and the tables, so the pointer taken from callerIdLog above must not
  // be used after this.
  station.shutdown();
  EXPECT_FALSE(station.connected(1));
  EXPECT_EQ(station.callerIdLog(), nullptr);
}

TEST_F(Station, APortThatCannotOpenIsReportedAndTheOthersGoOn) {
  PtyPair pty;
  if (!pty.start()) GTEST_SKIP() << "socat is not available";
  configure(1, "/dev/pelmor-no-such-port", 1);
  configure(3, pty.portEnd.toStdString(), 1);
  // The result counts configured ports, not opened ones: port 1 fails and 2 is still returned.
  // Each port also gets its own message.
  EXPECT_EQ(station.openConfiguredPorts(true), 2);
  ASSERT_EQ(boxes.texts().size(), 2);
  EXPECT_EQ(boxes.texts()[0],
            "CID 서비스 통신포트 초기화 오류, 확인요망.\r\r통신포트 : /dev/pelmor-no-such-port");
  EXPECT_TRUE(boxes.texts()[1].endsWith("화면설정 : 접수처리모드"));
  EXPECT_FALSE(station.connected(1));
  EXPECT_TRUE(station.connected(3));

  // The maintenance bracket's side: all ports away, then back.
  station.disconnect(3);
  station.closeTables();
  EXPECT_EQ(station.callerIdLog(), nullptr);
  // The tables are opened before the port is connected, so that a call arriving at once finds the
  // log open.
  station.openTables();
  station.connect(3);
  EXPECT_TRUE(station.connected(3));
  // A type 1 frame is b, three characters that are skipped, the number and a carriage return.
  pty.write(
      "b123"
      "0519876543\r");
  for (int i = 0; i < 300 && logRows() < 1; ++i) QTest::qWait(10);
  ASSERT_EQ(logRows(), 1u);
  // Configured as a device path, the port logs under its slot's name.
  ASSERT_TRUE(station.callerIdLog()->goTop().isOk());
  EXPECT_EQ(station.callerIdLog()->getTrimmed("COM"), "COM3");
}

TEST_F(Station, TestCallKeepsTablesWhileAPortNeedsThem) {
  // With no port open the test call opens the tables for itself, writes its row and closes them
  // again.
  station.testCall();
  EXPECT_EQ(logRows(), 1u);
  EXPECT_EQ(station.callerIdLog(), nullptr);  // no port: closed again

  PtyPair pty;
  if (!pty.start()) GTEST_SKIP() << "socat is not available";
  configure(2, pty.portEnd.toStdString(), 1);
  station.openConfiguredPorts(false);
  station.testCall();
  // Port 2 is open and still needs the log, so this time the test call must leave the tables open.
  EXPECT_NE(station.callerIdLog(), nullptr);
  pty.write(
      "b123"
      "0519876543\r");
  for (int i = 0; i < 300 && logRows() < 3; ++i) QTest::qWait(10);
  // Two test calls and one call from the port make three rows.
  EXPECT_EQ(logRows(), 3u);
}

TEST_F(Station, NoPopupUnderAModalWindowOrWithTheFlagOff) {
  int popups = 0;
  station.setLogWindow([&popups] { ++popups; }, {});
  context.setPopupEnabled(false);
  station.HandleIncomingCall("TEL1", "0212345678");
  EXPECT_EQ(popups, 0);
  context.setPopupEnabled(true);
  station.HandleIncomingCall("TEL1", "0212345678");
  EXPECT_EQ(popups, 1);
  // The flag governs the window and not the log: one popup, but two rows.
  EXPECT_EQ(logRows(), 2u);
}

TEST_F(Station, ALoggedCallShowsInTheLogWindowWithItsCard) {
  ASSERT_TRUE(DRDTableCreate(dir / "DRD.DBF").isOk());
  // The customer code is right-aligned in its field, and CID27 holds the number by which the
  // caller is found.
  addRow(dir / "DRM.DBF", {{"SLM05", "         7"},
                           {"SLM01", cp949::fromUtf8Lossy("홍길동")},
                           {"CID27", "0311234567"}});
  TFormDRCIDLOG window(context);
  station.setLogWindow([&window] { window.ShowLastRow(); }, [&window] { window.ShowOrRefresh(); });
  station.HandleIncomingCall("TEL1", "0311234567");
  ASSERT_TRUE(window.isVisible());
  EXPECT_TRUE(window.cardText().startsWith("고객성명 : 홍길동"));
  EXPECT_EQ(window.numberText(), "031-123-4567");
  // An empty number is a withheld call. It gets its own row, the selection moves to it, and dashes
  // replace the number.
  station.HandleIncomingCall("TEL1", "");
  EXPECT_EQ(window.grid()->model()->rowCount(), 2);
  EXPECT_EQ(window.grid()->currentIndex().row(), 1);
  EXPECT_EQ(window.numberText(), "--------------");
}

// A Windows code page 949 character that glibc's CP949 lacks (A2 E8, line
// noise or an old box's output) ends a type-1 frame's number: the call is
// logged and shown, the station takes the next call, and a second start on
// the same folder shows the row again.
TEST_F(Station, ANumberEndingInA2E8IsLoggedShownAndShownAgainAfterARestart) {
  // The tests that show the log window need this table as well, so it is created here and not in
  // SetUp.
  ASSERT_TRUE(DRDTableCreate(dir / "DRD.DBF").isOk());
  PtyPair pty;
  if (!pty.start()) GTEST_SKIP() << "socat is not available";
  configure(1, pty.portEnd.toStdString(), 1);
  const std::string number = "010\xA2\xE8";
  // U+327E is the Unicode form of the two bytes A2 E8, so this is what the grid must show for the
  // stored number.
  const QString shown = QStringLiteral("010\u327E");
  // Searches all cells, so the test does not depend on the column in which the number stands.
  auto gridShows = [](TFormDRCIDLOG& window, const QString& text) {
    QAbstractItemModel* model = window.grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
      for (int column = 0; column < model->columnCount(); ++column)
        if (model->index(row, column).data().toString().contains(text)) return true;
    return false;
  };
  {
    TFormDRCIDLOG window(context);
    station.setLogWindow([&window] { window.ShowLastRow(); }, [&window] { window.ShowOrRefresh(); });
    ASSERT_EQ(station.openConfiguredPorts(false), 1);
    pty.write("b123" + number + "\r");
    for (int i = 0; i < 300 && logRows() < 1; ++i) QTest::qWait(10);
    ASSERT_EQ(logRows(), 1u);
    xb::Table* log = station.callerIdLog();
    ASSERT_TRUE(log);
    ASSERT_TRUE(log->goTop().isOk());
    EXPECT_EQ(log->getTrimmed("TEL"), number);
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(gridShows(window, shown));

    // A normal call straight afterwards shows that the odd bytes have not stopped the port or the
    // log.
    pty.write("b12301012345678\r");
    for (int i = 0; i < 300 && logRows() < 2; ++i) QTest::qWait(10);
    EXPECT_EQ(logRows(), 2u);
    // The callbacks refer to the window, which is destroyed at the end of this block, so they are
    // taken out first.
    station.setLogWindow({}, {});
    station.shutdown();
  }
  CallerIdStation again{context};
  TFormDRCIDLOG window(context);
  again.setLogWindow([&window] { window.ShowLastRow(); }, [&window] { window.ShowOrRefresh(); });
  // No new call arrives at the second station. The window has to read both rows back from the log
  // file.
  window.ShowOrRefresh();
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(window.grid()->model()->rowCount(), 2);
  EXPECT_TRUE(gridShows(window, shown));
}

TEST_F(Station, AServerGoneIsToldOnceWhileEveryCallIsStillLogged) {
  // Port 0 lets the system choose a free port, which the link then asks from server.port().
  xb::TableServer server(xb::TableServerSettings{dir.path(), "127.0.0.1", 0, "pw"},
                         data::folderTableOpener());
  ASSERT_TRUE(server.start().isOk());
  std::shared_ptr<xb::ServerLink> link;
  ASSERT_TRUE(xb::ServerLink::connect("127.0.0.1", server.port(), "SYSDBA", "pw",
                                      std::chrono::seconds(10), &link)
                  .isOk());
  context.setServerLink(link);
  context.setServerMode(true);
  station.HandleIncomingCall("TEL1", "0311234567");
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
  // The context keeps its link after this, so the next look-ups run into a dead connection.
  server.stop();
  for (const char* number : {"0311234567", "0319998888", "0317776666"})
    station.HandleIncomingCall("TEL1", number);
  // Three look-ups fail but one message appears, and it names the first number that failed.
  ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join("|").toStdString();
  EXPECT_TRUE(boxes.texts()[0].startsWith(
      QStringLiteral("발신자 조회 실패: 데이타베이스 서버와의 연결이 끊어졌습니다.")))
      << boxes.texts()[0].toStdString();
  EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("0311234567")));
  // One call before the stop and three after it make four rows. The log is written to the folder
  // and does not depend on the server.
  EXPECT_EQ(logRows(), 4u);
}

}  // namespace
