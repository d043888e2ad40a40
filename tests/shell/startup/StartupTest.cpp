// The program's own wiring at start: the operating date of a night start,
// and a call on a port that brings the hidden caller-ID log window forward
// with its row, through the real station, registry and windows.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QDateTime>
#include <QHostAddress>
#include <QTableView>
#include <QTest>
#include <QUdpSocket>

#include "PtyPair.h"
#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "customers/shops/uCorpMain.h"
#include "customers/card/uDRGuest.h"
#include "data/units/ChangeLog.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/callerid/CidPortSettings.h"
#include "dispatch/callerid/uDRCIDLOG.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "shell/startup/Startup.h"
#include "shell/uMainZOR.h"

namespace {

// Starts the whole program object on a temporary folder with fixed clocks and looks at what its
// windows show. SetUp makes the tables these starts need; each test then adds its own rows, files
// or settings, builds an AppContext and a Program, and calls start(). Whatever the program should
// find at start has to be on disk before that. The windows are fetched from the program's registry
// by class name, and the recorded message boxes show what the operator was told.
struct ProgramStartup : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  QUdpSocket relays;  // keeps this PC's relays off the office network

  void SetUp() override {
    ASSERT_TRUE(SLCTableCreate(dir / "SLC.DBF").isOk());
    ASSERT_TRUE(DRMTableCreate(dir / "DRM.DBF").isOk());
    ASSERT_TRUE(DRSTableCreate(dir / "DRS.DBF").isOk());
    ASSERT_TRUE(CIDLOGTableCreate(dir / "CIDLOG.DBF").isOk());
    ASSERT_TRUE(DRDTableCreate(dir / "DRD.DBF").isOk());
    // Port 0 picks a free local port, whose number start() hands to the station.
    ASSERT_TRUE(relays.bind(QHostAddress::LocalHost, 0));
  }

  // Answers a clock that stands still at half past the given hour on 2024-05-06, so at(5) is 05:30
  // and at(6) is 06:30.
  static Clock at(int hour) {
    return [hour] { return QDateTime(QDate(2024, 5, 6), QTime(hour, 30)); };
  }

  // The relay target must be set before the program starts, so tests call this and not
  // program.start() directly.
  void start(Program& program) {
    program.station().setRelayTarget(QHostAddress::LocalHost, relays.localPort());
    program.start();
  }
};

// Before six the operating date goes back a day: 00:30 and 05:30 give 2024.05.05, 06:30 and 23:30
// give 2024.05.06. The caption keeps the clock's date in all four cases.
TEST_F(ProgramStartup, ANightStartWorksOnYesterdayWithTodayInTheCaption) {
  struct Case {
    int hour;
    const char* date;
  } cases[] = {{0, "2024.05.05"}, {5, "2024.05.05"}, {6, "2024.05.06"}, {23, "2024.05.06"}};
  for (const Case& c : cases) {
    // Each hour gets its own context and program, because the date is settled at start.
    AppContext context(resolveAppFolders(), at(c.hour));
    Program program(context);
    start(program);
    EXPECT_EQ(context.operatingDate(), c.date) << c.hour;
    EXPECT_TRUE(program.mainWindow().windowTitle().contains(QStringLiteral("운행일자: 2024.05.06")))
        << c.hour;
  }
}

// Leftovers of runs killed before this start go before any table opens.
TEST_F(ProgramStartup, LeftoversOfKilledRunsGoAtStart) {
  const std::filesystem::path data = resolveAppFolders().data;
  writeFile(data / "DRM.DBF.tmp4711", "a copy a killed pack left");
  writeFile(data / "DRM.SMT.new", "a memo file of no table");
  writeFile(data / "TMP/RESTORE/0", "a member a killed restore left");
  // An hour in the day, so the rule for night starts plays no part.
  AppContext context(resolveAppFolders(), at(10));
  Program program(context);
  start(program);
  EXPECT_FALSE(std::filesystem::exists(data / "DRM.DBF.tmp4711"));
  EXPECT_FALSE(std::filesystem::exists(data / "DRM.SMT.new"));
  EXPECT_FALSE(std::filesystem::exists(data / "TMP/RESTORE/0"));
}

// A table cut short by a crash is told once, when the windows that open it
// have opened, naming the table and the normal check; the program goes on.
TEST_F(ProgramStartup, ATableCutShortIsToldOnceNamingTheNormalCheck) {
  for (int i = 0; i < 3; ++i) addRow(dir / "CIDLOG.DBF", {{"TEL", "0311234567"}});
  const std::string bytes = readFile(dir / "CIDLOG.DBF");
  // A DBF header keeps its own length in bytes 8 and 9 and the row length in bytes 10 and 11, low
  // byte first: 0x41 and 0x01 give 65 + 256 = 321. The casts matter, since a signed char above
  // 0x7F would spread its sign over the higher bits.
  const uint64_t header = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
  const uint64_t row = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
  // Leaves room for two rows while the header still counts three, as after a crash in the middle
  // of writing.
  std::filesystem::resize_file(dir / "CIDLOG.DBF", header + 2 * row);
  AppContext context(resolveAppFolders(), at(9));
  Program program(context);
  start(program);
  program.showLogWindow();
  // Lets the event loop run, so that a message posted for later is shown before the count.
  QTest::qWait(50);
  int told = 0;
  for (const QString& text : boxes.texts())
    if (text.contains(QStringLiteral("CIDLOG.DBF")) && text.contains(QStringLiteral("일반검사"))) ++told;
  // Exactly one: the start and the log window together must not tell it twice.
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(program.mainWindow().isVisible());
}

TEST_F(ProgramStartup, ACallOnAPortShowsTheLogWindowWithItsRow) {
  PtyPair pty;
  if (!pty.start()) GTEST_SKIP() << "socat is not available";
  // The port's settings are written before the program is built, so that the station finds them
  // when it starts.
  IniFile ini(dir / "LOG" / "DRTYPE.INI");
  ini.writeString("SET", cidPortKey("DRS_CIDOK", 1), "Y");
  ini.writeString("SET", cidPortKey("DRS_CIDPORT", 1), pty.portEnd.toStdString());
  ini.writeString("SET", cidPortKey("DRS_CIDTYPE", 1), "5");
  // The customer's CID27 holds the number that will call, which is how the card text below gets
  // the name.
  addRow(dir / "DRM.DBF", {{"SLM05", "         7"},
                           {"SLM01", cp949::fromUtf8Lossy("홍길동")},
                           {"CID27", "0311234567"}});

  AppContext context(resolveAppFolders(), at(10));
  Program program(context);
  start(program);
  EXPECT_TRUE(context.popupEnabled());
  // Stops here if the port did not open; otherwise the wait for the call would run out without
  // saying why.
  ASSERT_TRUE(program.station().connected(1));
  auto* log = qobject_cast<TFormDRCIDLOG*>(program.windows().longLived("TFormDRCIDLOG"));
  ASSERT_NE(log, nullptr);
  EXPECT_FALSE(log->isVisible());  // as if the operator had closed it

  // The message runs from the byte 0x02 to the byte 0x03. The literal is split because a hex
  // escape takes every hex digit that follows, so "\x02" and "1" written together would become one
  // character.
  pty.write(
      "\x02"
      "1 -0311234567\x03");
  // Waits up to 500 times 10 ms, about five seconds, for both the window and its row, since the
  // call arrives through the event loop.
  for (int i = 0; i < 500 && !(log->isVisible() && log->grid()->model()->rowCount() > 0); ++i)
    QTest::qWait(10);
  ASSERT_TRUE(log->isVisible());
  ASSERT_EQ(log->grid()->model()->rowCount(), 1);
  // The new row is also the current one, so the card text belongs to this call.
  EXPECT_EQ(log->grid()->currentIndex().row(), 0);
  EXPECT_TRUE(log->cardText().contains(QStringLiteral("홍길동"))) << log->cardText().toStdString();
}

TEST_F(ProgramStartup, TheLogsCustomerKeyOpensTheCustomerCardOnTheCaller) {
  ASSERT_TRUE(DRHTableCreate(dir / "DRH.DBF").isOk());
  ASSERT_TRUE(SLEVENTTableCreate(dir / "SLEVENT.DBF").isOk());
  // Two customers, so that a card opened on the wrong record would show: the call belongs to 7,
  // while 8 was added last.
  for (const char* number : {"         7", "         8"}) {
    addRow(dir / "DRM.DBF", {{"SLM05", number}, {"SLM01", number}});
  }
  // DBNAME says which table the caller was found in and CODE holds the number there, padded with
  // spaces on the left just like SLM05.
  addRow(dir / "CIDLOG.DBF", {{"DATE", "2024.05.06"},
                              {"TIME", "10:00:01"},
                              {"TEL", "0311234567"},
                              {"DBNAME", "DRM"},
                              {"CODE", "         7"}});
  AppContext context(resolveAppFolders(), at(10));
  Program program(context);
  start(program);
  auto* log = qobject_cast<TFormDRCIDLOG*>(program.windows().longLived("TFormDRCIDLOG"));
  auto* card = qobject_cast<TFormDRGuest*>(program.windows().longLived("TFormDRGuest"));
  ASSERT_NE(log, nullptr);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(program.mainWindow().menuItem("MenuDRGuest")->isEnabled());
  // Makes the logged call the current row, which the next call takes its caller from.
  log->ShowLastRow();
  log->ShowCallerCard();
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->findChild<TxEdit*>("xEditSLM05")->Text(), "         7");
  // No message may appear on the way to the card.
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ProgramStartup, TheLogsShopKeyOpensTheShopCardOnTheCallingShop) {
  ASSERT_TRUE(SLEVENTTableCreate(dir / "SLEVENT.DBF").isOk());
  for (const char* number : {"         3", "         4"}) {
    addRow(dir / "SLC.DBF", {{"SLM05", number}, {"SLM01", number}});
  }
  // The same kind of row as for a customer, but DBNAME is SLC, which leads to the shop card
  // instead.
  addRow(dir / "CIDLOG.DBF", {{"DATE", "2024.05.06"},
                              {"TIME", "10:00:01"},
                              {"TEL", "0311234567"},
                              {"DBNAME", "SLC"},
                              {"CODE", "         3"}});
  AppContext context(resolveAppFolders(), at(10));
  Program program(context);
  start(program);
  auto* log = qobject_cast<TFormDRCIDLOG*>(program.windows().longLived("TFormDRCIDLOG"));
  auto* card = qobject_cast<TFormCorpMain*>(program.windows().longLived("TFormCorpMain"));
  ASSERT_NE(log, nullptr);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(program.mainWindow().menuItem("MenuCorpMain")->isEnabled());
  log->ShowLastRow();
  log->ShowCallerCard();
  EXPECT_TRUE(card->isVisible());
  // The card stands on shop 3 and not on 4, the one added last.
  EXPECT_EQ(card->findChild<TxEdit*>("xEditSLM05")->Text(), "         3");
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
