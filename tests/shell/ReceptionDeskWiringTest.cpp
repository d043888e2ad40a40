// The reception desk in the program's own wiring: its clock carries the
// operating date over midnight, its creation lets calls pop the caller-ID
// log up (and its open panel holds them back), the log's F2 and F8 reach
// it, and its F5 texts the driver and the customer through the real sender.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <memory>

#include "FakeAsianServer.h"
#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "data/tables/DriverTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/desk/DeskEntryPanel.h"
#include "dispatch/callerid/uDRCIDLOG.h"
#include "dispatch/desk/uDRDay.h"
#include "dispatch/drivers/uDRDriverMenu.h"
#include "platform/IniFile.h"
#include "platform/table/Table.h"
#include "shell/startup/Startup.h"
#include "shell/uMainZOR.h"
#include "sms/asian/uSMSSend.h"

namespace {

struct DeskWiring : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  QUdpSocket relays;  // keeps this PC's relays off the office network
  std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>(QDate(2024, 5, 6), QTime(10, 30));
  AppContext context{resolveAppFolders(), [now = now] { return *now; }};
  std::unique_ptr<Program> program;

  void SetUp() override {
    XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
    IniFile(dir / "LOG" / "DRTYPE.INI").writeString("SET", "DRS_AUTODRIVE", "N");
    ASSERT_TRUE(relays.bind(QHostAddress::LocalHost, 0));
  }

  void start() {
    program = std::make_unique<Program>(context);
    program->station().setRelayTarget(QHostAddress::LocalHost, relays.localPort());
    program->start();
  }
  TFormDRDay* desk() {
    return qobject_cast<TFormDRDay*>(program->windows().longLived("TFormDRDay"));
  }
  TFormDRCIDLOG* log() {
    return qobject_cast<TFormDRCIDLOG*>(program->windows().longLived("TFormDRCIDLOG"));
  }
  // The last caller-ID log row's date.
  std::string lastCallDate() {
    xb::Table table;
    EXPECT_TRUE(CIDLOGTableOpen(table, dir.path()).isOk());
    EXPECT_TRUE(table.goBottom().isOk());
    return table.getTrimmed("DATE");
  }
};

TEST_F(DeskWiring, ACallSixSecondsAfterMidnightIsLoggedOnTheNewDay) {
  *now = QDateTime(QDate(2024, 5, 6), QTime(23, 59, 58));
  start();
  ASSERT_NE(desk(), nullptr);
  EXPECT_EQ(context.operatingDate(), "2024.05.06");
  *now = QDateTime(QDate(2024, 5, 7), QTime(0, 0, 6));
  // The desk was never shown: its clock runs from creation on.
  for (int i = 0; i < 400 && context.operatingDate() != "2024.05.07"; ++i) QTest::qWait(10);
  program->station().HandleIncomingCall("1", "0311234567");
  EXPECT_EQ(lastCallDate(), "2024.05.07");
}

TEST_F(DeskWiring, ACallPopsTheLogUpUnlessTheDesksPanelIsOpen) {
  start();
  ASSERT_NE(desk(), nullptr);
  EXPECT_TRUE(program->mainWindow().menuItem("MenuDay")->isEnabled());
  EXPECT_TRUE(context.popupEnabled());
  desk()->show();
  desk()->StartUnknownCallerReception("0311234567", "", "", "");
  EXPECT_FALSE(context.popupEnabled());
  program->station().HandleIncomingCall("1", "0311234567");
  EXPECT_FALSE(log()->isVisible());
  desk()->CancelEntry();
  EXPECT_TRUE(context.popupEnabled());
  program->station().HandleIncomingCall("1", "0311234568");
  EXPECT_TRUE(log()->isVisible());
}

TEST_F(DeskWiring, TheLogsF2OpensThePrefilledPanelF12SavesAndF8FindsTheReception) {
  addRow(dir / "DRM.DBF", {{"SLM05", "         7"}, {"SLM01", cp("홍길동")}});
  addRow(dir / "CIDLOG.DBF", {{"DATE", "2024.05.06"},
                              {"TIME", "10:00:01"},
                              {"TEL", "0311234567"},
                              {"DBNAME", "DRM"},
                              {"CODE", "         7"}});
  start();
  log()->ShowLastRow();
  QTest::keyClick(log()->grid(), Qt::Key_F2);
  ASSERT_TRUE(desk()->isVisible());
  ASSERT_FALSE(desk()->idle());
  EXPECT_EQ(desk()->panel()->edit("xEditDRD02")->text(), QStringLiteral("홍길동"));
  QTest::keyClick(desk()->panel()->edit("xEditDRD06"), Qt::Key_F12);
  ASSERT_TRUE(desk()->idle()) << boxes.texts().join("|").toStdString();
  xb::Table drd;
  XB_ASSERT_OK(DRDTableOpen(drd, dir.path()));
  ASSERT_EQ(drd.recCount(), 1u);
  XB_ASSERT_OK(drd.goTo(1));
  EXPECT_EQ(drd.getTrimmed("DRD01"), "         7");
  EXPECT_EQ(drd.getTrimmed("DRD31"), "0311234567");
  EXPECT_EQ(drd.getTrimmed("DRD04"), "2024.05.06");

  desk()->ShowList(DeskList::Driving);  // the reception is not in it
  log()->ShowLastRow();
  QTest::keyClick(log()->grid(), Qt::Key_F8);
  EXPECT_EQ(desk()->grid()->model()->rowCount(), 1);
  EXPECT_EQ(desk()->menuInfoLines()[2], QStringLiteral("발신번호 : 0311234567"));
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

TEST_F(DeskWiring, TheDesksCloseButtonClosesTheCurrentReceptionIntoTheArchive) {
  addRow(dir / "DRD.DBF", {{"DRD04", "2024.05.06"},
                           {"DRD30", "2405060001"},
                           {"DRD02", cp("손님")},
                           {"DRD10", cp("홍기사")},
                           {"DRD07", "  :  "},
                           {"DRD11", int64_t(10000)}});
  start();
  desk()->show();
  desk()->ShowList(DeskList::Driving);
  auto button = [&](const char* caption) {
    for (QPushButton* b : desk()->findChildren<QPushButton*>())
      if (b->text() == QString::fromUtf8(caption)) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  for (const char* caption : {"현재자료마감", "일괄자료마감", "마감자료", "운행자료 관리 ",
                              "드라이버지정[F5]", "입금처리[F7]", "운행지시[F8]    "}) {
    ASSERT_NE(button(caption), nullptr) << caption;
    EXPECT_TRUE(button(caption)->isEnabled()) << caption;
  }
  boxes.answer(true);
  button("현재자료마감")->click();
  EXPECT_EQ(desk()->grid()->model()->rowCount(), 0);
  xb::Table drh;
  XB_ASSERT_OK(DRHTableOpen(drh, dir.path()));
  ASSERT_EQ(drh.recCount(), 1u);
  XB_ASSERT_OK(drh.goTo(1));
  EXPECT_EQ(drh.getTrimmed("DRH30"), "2405060001");
  EXPECT_TRUE(context.popupEnabled());
}

TEST_F(DeskWiring, F5OpensTheDriverPickerOnTheCurrentReception) {
  addRow(dir / "DRD.DBF", {{"DRD04", "2024.05.06"},
                           {"DRD30", "2405060001"},
                           {"DRD02", cp("손님")},
                           {"DRD07", "  :  "}});
  start();
  desk()->show();
  QApplication::setActiveWindow(desk());
  QString opened;
  QTimer::singleShot(0, [&] {
    if (QWidget* picker = QApplication::activeModalWidget()) {
      opened = QString::fromUtf8(picker->metaObject()->className());
      picker->close();
    }
  });
  QTest::keyClick(desk()->grid(), Qt::Key_F5);
  EXPECT_EQ(opened, QStringLiteral("TFormDRDriverMenu"));
  EXPECT_EQ(desk()->grid()->model()->rowCount(), 1);  // still waiting
  EXPECT_TRUE(context.popupEnabled());
}

// Stands in for the operator while a desk command runs: picks driver 1
// with texting on in the driver picker, and presses send in each TCP sender
// window as soon as it has logged in; a sender in direct mode closes itself
// once its message is written.
class DeskOperator {
 public:
  DeskOperator() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { step(); });
    poll_.start(10);
  }
  int senders = 0;       // sender windows that sent and closed
  QStringList failures;  // what did not go as an operator expects

 private:
  void step() {
    if (busy_) return;
    busy_ = true;
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* picker = qobject_cast<TFormDRDriverMenu*>(modal)) {
      picker->SetAutoSms(true, "");
      picker->SetSearchText("1");
      picker->FindDriver();
      picker->accept();
    } else if (QPointer<TFormSMSSend> sender = qobject_cast<TFormSMSSend*>(modal)) {
      const bool ready =
          QTest::qWaitFor([&] { return !sender || sender->sendButton()->isEnabled(); }, 5000);
      if (ready && sender) sender->SendBtnClick();
      if (ready && QTest::qWaitFor([&] { return !sender || !sender->isVisible(); }, 5000))
        ++senders;
      else
        failures << QString::fromUtf8(ready ? "a sender stayed open" : "a sender never got ready");
      if (sender && sender->isVisible()) sender->reject();
    }
    busy_ = false;
  }

  QTimer poll_;
  bool busy_ = false;
};

TEST_F(DeskWiring, F5TextsTheDriverAndTheCustomerThroughTheTcpService) {
  FakeAsianServer server;
  server.configure(dir / "LOG", "[Member]\r\nSMSID=Office\r\nSMSPASS=Secret\r\n");
  IniFile(dir / "LOG" / "DRTYPE.INI").writeString("SET", "DRS_SMSTYPE", "2");
  xb::Table drn;
  XB_ASSERT_OK(DRNTableOpen(drn, dir.path()));
  addRow(drn, {{"DRN01", "         1"}, {"DRN03", cp("박기사")}, {"DRN06", "010-5555-0001"}});
  xb::Table month;  // today's attendance is taken: no attendance window
  XB_ASSERT_OK(DRMONTableOpen(month, "202405", dir.path()));
  addRow(month, {{"DRMON02", cp("박기사")}});
  addRow(dir / "DRD.DBF", {{"DRD04", "2024.05.06"},
                           {"DRD30", "2405060001"},
                           {"DRD01", "         7"},
                           {"DRD02", cp("김철수")},
                           {"DRD12", "010-1234-5678"},
                           {"DRD15", "09:15"},
                           {"DRD06", cp("역전")},
                           {"DRD08", cp("시청")},
                           {"DRD07", "  :  "},
                           {"DRD11", int64_t(25000)},
                           {"DRD24", int64_t(5000)}});
  start();
  desk()->show();
  QApplication::setActiveWindow(desk());
  DeskOperator operatorAtDesk;
  QTest::keyClick(desk()->grid(), Qt::Key_F5);
  // The last sender closed the moment it wrote: let the service read it.
  (void)QTest::qWaitFor([&] { return server.sends().size() >= 2; }, 5000);

  EXPECT_TRUE(operatorAtDesk.failures.isEmpty()) << operatorAtDesk.failures.join("|").toStdString();
  EXPECT_EQ(operatorAtDesk.senders, 2);
  // The driver's message answers to the customer's contact, the customer's
  // notice to the driver's mobile; each text ends in the sender's blank.
  auto s1 = [](const char* phone, const char* callback, const char* text) {
    return std::string("S1\x03") + phone + "\x03" + callback + "\x03" + cp(text) + " \x03";
  };
  EXPECT_EQ(server.sends(),
            (std::vector{s1("01055550001", "01012345678", "09:15,30000,김철수,역전->시청"),
                         s1("01012345678", "01055550001",
                            ",09:15,도착지:시청,박기사기사가고객님을모십니다.")}));
  // The sender answered Sent: the reception is marked as told.
  xb::Table drd;
  XB_ASSERT_OK(DRDTableOpen(drd, dir.path()));
  XB_ASSERT_OK(drd.goTo(1));
  EXPECT_EQ(drd.getTrimmed("DRD10"), cp("박기사"));
  EXPECT_EQ(drd.getTrimmed("DRD32"), cp("◈"));
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
  EXPECT_TRUE(context.popupEnabled());
}

}  // namespace
