// The caller-ID log window on a fixture data folder: grid, card, number
// display, enabled commands, stamps and the calls into other windows.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "TinyHttpServer.h"
#include "common/AppContext.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/callerid/uDRCIDLOG.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace {

// Opens the caller-ID log window on a day of four calls and works it mostly by keys. The links
// handed to the window replace the other windows: those that act write their arguments as one line
// into calls.log, so a test sees what was called and with which values. New calls are added
// straight to the table file, and the window shows them only once it reads the log again. Stamps
// are checked by opening the same file separately.
struct Calls {
  std::vector<std::string> log;
};

// The form is declared last and is therefore destroyed first, while the context, the call list and
// the message boxes it works with still exist.
struct LogWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};
  Calls calls;
  std::unique_ptr<TFormDRCIDLOG> form;

  CidLogLinks links() {
    CidLogLinks l;
    // The desk is free unless a test puts its own answer here before opening the window.
    l.deskIdle = [] { return true; };
    l.startKnownCallerReception = [this](auto& code, auto& db, auto& tel) {
      calls.log.push_back("known|" + code + "|" + db + "|" + tel);
    };
    l.startUnknownCallerReception = [this](auto& tel, auto& name, auto& category, auto& address) {
      calls.log.push_back("unknown|" + tel + "|" + name + "|" + category + "|" + address);
    };
    l.gotoReception = [this](auto& cancelled, int64_t row) {
      calls.log.push_back("goto|" + cancelled + "|" + std::to_string(row));
    };
    l.priorityDispatch = [this](auto& db, auto& code, auto& tel) {
      calls.log.push_back("dispatch|" + db + "|" + code + "|" + tel);
    };
    l.showCustomer = [this](auto& code) { calls.log.push_back("customer|" + code); };
    l.showShop = [this](auto& code) { calls.log.push_back("shop|" + code); };
    return l;
  }

  void SetUp() override {
    // The window lists the calls of the operating date, so this must match the DATE of the rows
    // below.
    context.setOperatingDate("2024.05.06");
    ASSERT_TRUE(DRDTableCreate(dir / "DRD.DBF").isOk());
    ASSERT_TRUE(CIDLOGTableCreate(dir / "CIDLOG.DBF").isOk());
    // Records 1 to 4 become grid rows 0 to 3: a known customer with a card, an unknown number, a
    // withheld number, and a number of only four digits.
    const auto log = dir / "CIDLOG.DBF";
    addRow(log, {{"DATE", "2024.05.06"},
                 {"TIME", "09:00:01"},
                 {"COM", "TEL1"},
                 {"TEL", "0311234567"},
                 {"DBNAME", "DRM"},
                 {"CODE", "         7"},
                 {"MEMO", cp("고객성명 : 홍길동    \r차량정보 : 1234")},
                 {"MEMO2", cp("수원역 출구")}});
    addRow(log,
           {{"DATE", "2024.05.06"}, {"TIME", "09:00:02"}, {"COM", "TEL2"}, {"TEL", "0519998888"}});
    addRow(log, {{"DATE", "2024.05.06"},
                 {"TIME", "09:00:03"},
                 {"COM", "TEL1"},
                 {"NULL", "T"},
                 {"STAT", cp("미표시")}});
    addRow(log, {{"DATE", "2024.05.06"}, {"TIME", "09:00:04"}, {"COM", "TEL1"}, {"TEL", "0311"}});
    // Two receptions of the day. The first has exactly the number of call 1. The second, 03112345,
    // begins with call 4's 0311 and is itself the beginning of call 1's number, so a match on part
    // of a number would show in the F8 checks.
    addRow(dir / "DRD.DBF", {{"DRD04", "2024.05.06"}, {"DRD31", "0311234567"}, {"DRD20", "N"}});
    addRow(dir / "DRD.DBF", {{"DRD04", "2024.05.06"}, {"DRD31", "03112345"}, {"DRD20", "Y"}});
    IniFile(dir / "LOG" / "DRTYPE.INI").writeString("SET", "DRS_CIDORD", "Y");
    // The name is stored with blanks around it, and the stamp is expected without them.
    IniFile(dir / "LOG" / "DRTYPE.INI").writeString("SET", "DRS_OPNAME", cp(" 김접수 "));
  }
  // Kept apart from SetUp so that a test can add rows or change the links before the window first
  // reads the log.
  void open(CidLogLinks l) {
    form = std::make_unique<TFormDRCIDLOG>(context, std::move(l));
    form->show();
  }
  void select(int row) { form->grid()->selectRow(row); }
  bool enabled(const char* name) { return form->findChild<QPushButton*>(name)->isEnabled(); }
  QString cell(int row, int column) {
    return form->grid()->model()->index(row, column).data().toString();
  }
  xb::Table& logRow(uint32_t recNo) {
    // One table serves every call, so a reference returned earlier moves along with the next call.
    // Closing and reopening it makes the check read what the file holds.
    static xb::Table table;
    table.close();
    EXPECT_TRUE(table.open(dir / "CIDLOG.DBF").isOk());
    EXPECT_TRUE(table.goTo(recNo).isOk());
    return table;
  }
};

TEST_F(LogWindow, ShowsTheDayWithTheLastRowSelected) {
  open(links());
  EXPECT_EQ(form->grid()->model()->rowCount(), 4);
  EXPECT_EQ(form->grid()->currentIndex().row(), 3);
  // The name column is taken from the first line of the stored card, and a call without a card
  // shows a question mark there.
  EXPECT_EQ(cell(0, 5), "홍길동    ");
  EXPECT_EQ(cell(0, 4), "수원역 출구");
  EXPECT_EQ(cell(1, 5), "？");
  EXPECT_EQ(cell(2, 6).trimmed(), "미표시");
}

TEST_F(LogWindow, CommandsFollowTheSelectedRow) {
  open(links());
  // F2 and F9 need a number, F5 a known caller, and F8 a reception of the day for exactly this
  // number. The withheld call therefore has none of them.
  struct Case {
    int row;
    QString number;
    bool f2, f5, f8, f9;
  };
  const std::vector<Case> cases = {
      {0, "031-123-4567", true, true, true, true},
      {1, "051-999-8888", true, false, false, true},
      {2, "--------------", false, false, false, false},
      {3, "031-1", true, false, false, true},  // a short number is not another caller's reception
  };
  for (const Case& c : cases) {
    select(c.row);
    EXPECT_EQ(form->numberText(), c.number) << c.row;
    EXPECT_EQ(enabled("BitBtnF2"), c.f2) << c.row;
    EXPECT_EQ(enabled("BitBtnF5"), c.f5) << c.row;
    EXPECT_EQ(enabled("BitBtnF8"), c.f8) << c.row;
    EXPECT_EQ(enabled("BitBtnF9"), c.f9) << c.row;
  }
  select(0);
  // The card separates its lines with carriage returns, which the panel turns into line feeds.
  EXPECT_TRUE(form->cardText().startsWith("고객성명 : 홍길동    \n차량정보 : 1234"));
}

TEST_F(LogWindow, WithoutTheOtherWindowsTheCommandsStayDisabled) {
  open({});
  select(0);
  for (const char* name : {"BitBtnF2", "BitBtnF5", "BitBtnF8", "BitBtnF9"})
    EXPECT_FALSE(enabled(name)) << name;
  // The key does not pass through the button, so it must be refused on its own; the empty status
  // shows that no stamp was written.
  QTest::keyClick(form->grid(), Qt::Key_F2);
  EXPECT_EQ(logRow(1).getTrimmed("STAT"), "");
}

// F2 stamps the call with status and operator and then starts the reception. A second F2 finds the
// stamp and asks first, and No must leave the list at one call.
TEST_F(LogWindow, ReceivingAKnownCallerStampsAndAsksBeforeRestamping) {
  open(links());
  select(0);
  QTest::keyClick(form->grid(), Qt::Key_F2);
  EXPECT_EQ(logRow(1).getTrimmed("STAT"), cp("고객접수"));
  EXPECT_EQ(logRow(1).getTrimmed("OPNAME"), cp("김접수"));
  ASSERT_EQ(calls.log.size(), 1u);
  // The code keeps its leading blanks and the number is padded to 14 columns, here with four
  // blanks.
  EXPECT_EQ(calls.log[0], "known|         7|DRM|0311234567    ");

  boxes.answer(false);
  QTest::keyClick(form->grid(), Qt::Key_F2);
  EXPECT_EQ(boxes.texts().back(), "접수처리한 자료입니다. 확인요망\r\r다시 접수처리 하시겠습니까?");
  EXPECT_EQ(calls.log.size(), 1u);

  QTest::keyClick(form->grid(), Qt::Key_F8);
  EXPECT_EQ(logRow(1).getTrimmed("STAT"), cp("금일자료"));
  // The N is the DRD20 value of the matching reception, and 1 its place as the first record of
  // DRD.
  EXPECT_EQ(calls.log.back(), "goto|N|1");
  QTest::keyClick(form->grid(), Qt::Key_F5);
  EXPECT_EQ(calls.log.back(), "customer|         7");
}

TEST_F(LogWindow, UnknownLandlineUsesTheDirectoryCard) {
  open(links());
  // Stored before the row is selected, so the card can be built from this entry.
  form->directory().store("0519998888", {cp("가나식당"), cp("부산-해운대-12-3"), cp("음식점")});
  select(1);
  EXPECT_EQ(form->cardText(),
            "\n인터넷 114 전화번호 정보\n\n상    호: 가나식당\n\n주    소: 부산-해운대-12-3\n\n업  "
            "  종: 음식점");
  QTest::keyClick(form->grid(), Qt::Key_F2);
  EXPECT_EQ(logRow(2).getTrimmed("STAT"), cp("신규접수"));
  ASSERT_EQ(calls.log.size(), 1u);
  // The reception gets the address with blanks for the hyphens between place names, while the
  // hyphen inside 12-3 stays.
  EXPECT_EQ(calls.log[0], "unknown|0519998888    |" + cp("가나식당") + "|" + cp("음식점") + "|" +
                              cp("부산 해운대 12-3"));
}

TEST_F(LogWindow, PriorityDispatchWaitsForAnIdleDeskAndDeleteAsks) {
  bool idle = false;
  CidLogLinks l = links();
  // The flag is captured by reference, so changing it later changes the answer: the window has to
  // ask at each F9, not once when it opens.
  l.deskIdle = [&idle] { return idle; };
  open(l);
  select(1);
  QTest::keyClick(form->grid(), Qt::Key_F9);
  EXPECT_EQ(boxes.texts().back(),
            "현재 운행 입력/수정 작업을 먼저 완료하신후\r\r본 작업을 처리하시기 바랍니다.");
  EXPECT_TRUE(calls.log.empty());
  idle = true;
  QTest::keyClick(form->grid(), Qt::Key_F9);
  // An unknown caller has no table name and a code of ten blanks. Unlike the number F2 passes on,
  // this one comes without padding.
  EXPECT_EQ(calls.log.back(), "dispatch||" + std::string(10, ' ') + "|0519998888");
  EXPECT_EQ(logRow(2).getTrimmed("STAT"), cp("운행지시"));

  boxes.answer(true);
  QTest::keyClick(form->grid(), Qt::Key_Delete);
  EXPECT_TRUE(
      boxes.texts().back().startsWith("발신일자 : 2024.05.06\r발신시간 : 오전 9:00:02\r"
                                      "발신번호 : 051-999-8888\r처리상태 : 운행지시"));
  EXPECT_EQ(form->grid()->model()->rowCount(), 3);
}

TEST_F(LogWindow, ComingForwardMovesToTheNewestCall) {
  open(links());
  select(0);
  // A call logged meanwhile, as another PC would.
  addRow(dir / "CIDLOG.DBF",
         {{"DATE", "2024.05.06"}, {"TIME", "09:00:05"}, {"COM", "TEL2"}, {"TEL", "0327776666"}});
  // The event is sent directly, so the test does not depend on the window system moving the focus.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(form.get(), &activate);
  EXPECT_EQ(form->grid()->model()->rowCount(), 5);
  EXPECT_EQ(form->grid()->currentIndex().row(), 4);
  EXPECT_EQ(form->numberText(), "032-777-6666");
}

// An incoming call brings the log in front of a window opened over it,
// active, with the call's row whole in the grid, however many calls the
// day has had.
TEST_F(LogWindow, AnIncomingCallBringsTheCoveredLogForwardWithItsRowWhole) {
  // Forty more calls make the list longer than the grid, so the newest row can only be seen after
  // scrolling.
  for (int i = 0; i < 40; ++i)
    addRow(dir / "CIDLOG.DBF", {{"DATE", "2024.05.06"}, {"TIME", "09:01:00"}, {"COM", "TEL1"},
                                {"TEL", "0101234" + std::to_string(1000 + i)}});
  open(links());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QWidget over;  // a window the operator opened since
  over.resize(form->size());
  over.show();
  QApplication::setActiveWindow(&over);
  // The other window must really be active first, or the check after ShowLastRow would pass
  // without the log having come forward.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&over));
  // A known caller whose departure fills its 30 bytes.
  addRow(dir / "CIDLOG.DBF", {{"DATE", "2024.05.06"},
                              {"TIME", "09:02:00"},
                              {"COM", "TEL2"},
                              {"TEL", "0327776666"},
                              {"DBNAME", "DRM"},
                              {"CODE", "         8"},
                              {"MEMO", cp("고객성명 : 남궁민수씨  \r")},
                              {"MEMO2", cp("수원시 팔달구 매산로1가 18-45")}});

  form->ShowLastRow();  // as an incoming call does
  EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // Lets pending layout and scrolling finish before the row is measured.
  QApplication::processEvents();
  const int last = form->grid()->model()->rowCount() - 1;
  EXPECT_EQ(form->grid()->currentIndex().row(), last);
  // The rectangle is in viewport coordinates, so it lies inside the viewport's own only if no edge
  // of the cell is cut off.
  const QRect row = form->grid()->visualRect(form->grid()->model()->index(last, 3));
  EXPECT_TRUE(form->grid()->viewport()->rect().contains(row))
      << "row at " << row.y() << ".." << row.bottom() << ", grid "
      << form->grid()->viewport()->height() << " high";
  EXPECT_GE(row.height(), form->grid()->fontMetrics().height());
  // Its texts stand on one line: a column narrower than its text wraps it
  // to a second line the row cuts off.
  for (int column = 0; column < form->grid()->model()->columnCount(); ++column) {
    const QString text = cell(last, column);
    EXPECT_LT(form->grid()->fontMetrics().horizontalAdvance(text), form->grid()->columnWidth(column))
        << "column " << column << ": " << text.toStdString();
  }
}

TEST_F(LogWindow, AnotherOperatingDateJudgesTheSelectedCallAnew) {
  open(links());
  select(0);  // the caller has a reception on 2024.05.06 only
  ASSERT_TRUE(enabled("BitBtnF8"));
  // The date changes while the window is open. F8 is judged against the receptions of the new day,
  // and the selection must stay on the same call.
  context.setOperatingDate("2024.05.07");
  EXPECT_FALSE(enabled("BitBtnF8"));
  EXPECT_EQ(form->grid()->currentIndex().row(), 0);
  context.setOperatingDate("2024.05.06");
  // Going back enables F8 again without a new selection, so the judgement has to be made at every
  // change of date.
  EXPECT_TRUE(enabled("BitBtnF8"));
}

TEST_F(LogWindow, TheDeleteQuestionTellsTheTimeInTheLongFormat) {
  addRow(dir / "CIDLOG.DBF",
         {{"DATE", "2024.05.06"}, {"TIME", "13:05:09"}, {"COM", "TEL2"}, {"TEL", "0327776666"}});
  open(links());
  // Afternoon hours are shown on the twelve-hour clock: 13:05:09 becomes 1:05:09 with the
  // afternoon mark, and 09:00:01 loses its leading zero.
  for (auto [row, time] : {std::pair{4, "오후 1:05:09"}, std::pair{0, "오전 9:00:01"}}) {
    select(row);
    QTest::keyClick(form->grid(), Qt::Key_Delete);  // answered No
    EXPECT_TRUE(boxes.texts().back().contains(QStringLiteral("\r발신시간 : ") + time + "\r"))
        << boxes.texts().back().toStdString();
  }
  EXPECT_EQ(form->grid()->model()->rowCount(), 5);
}

TEST_F(LogWindow, TheCardPanelShowsAWholeCard) {
  std::string card;
  // The separator goes only between lines, so 13 lines give 13 text blocks and no empty one at the
  // end.
  for (int line = 1; line <= 13; ++line) card += (line > 1 ? "\r" : "") + cp("항목 : ") + "x";
  addRow(dir / "CIDLOG.DBF", {{"DATE", "2024.05.06"},
                              {"TIME", "09:00:05"},
                              {"COM", "TEL1"},
                              {"TEL", "0101112222"},
                              {"DBNAME", "DRM"},
                              {"CODE", "         8"},
                              {"MEMO", card}});
  open(links());
  auto* panel = form->findChild<QPlainTextEdit*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->blockCount(), 13);
  // A scroll range of 0 means that all the lines fit in the panel at once.
  EXPECT_EQ(panel->verticalScrollBar()->maximum(), 0) << "lines hidden below the panel";
}

TEST_F(LogWindow, ANewUnknownCallerIsLookedUpOnce) {
  // Each request is answered with 404, so no entry is found, while the server keeps the requested
  // paths for counting.
  TinyHttpServer directory("404 Not Found", "");
  // Built without showing it, because the look-up must be exchanged before the first show starts
  // one.
  form = std::make_unique<TFormDRCIDLOG>(context, links());
  auto lookup = std::make_unique<DirectoryLookup>(form->directory(), directory.url());
  // The form takes over the look-up below; this pointer remains for watching its pending requests.
  DirectoryLookup* running = lookup.get();
  form->setDirectoryLookup(std::move(lookup));
  // The first 20 ms give a look-up time to start, as pending would otherwise still be 0. After
  // that it waits up to 500 times 10 ms, about five seconds, for the last one to end.
  auto settle = [running] {
    QTest::qWait(20);
    for (int i = 0; i < 500 && running->pending() > 0; ++i) QTest::qWait(10);
  };
  form->show();
  // Coming forward shows the newest row again: the look-up it starts is
  // waited for with the one of the first show.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  settle();
  // Drops the requests of the opening, so that only those for the new call are counted.
  directory.paths.clear();
  addRow(dir / "CIDLOG.DBF",
         {{"DATE", "2024.05.06"}, {"TIME", "09:00:05"}, {"COM", "TEL2"}, {"TEL", "0327776666"}});
  form->ShowLastRow();  // as an incoming call does
  settle();
  // One path in the list means one request, even if the newest row is shown more than once.
  EXPECT_EQ(directory.paths, std::vector<QByteArray>{"/dir/0327776666"});
}

TEST_F(LogWindow, CallsLoggedMeanwhileAppearWithoutLosingTheSelectedCall) {
  open(links());
  select(0);
  addRow(dir / "CIDLOG.DBF",
         {{"DATE", "2024.05.06"}, {"TIME", "09:00:05"}, {"COM", "TEL2"}, {"TEL", "0101112222"}});
  EXPECT_EQ(form->grid()->model()->rowCount(), 4);  // until the log is read again

  // A stamp reads the log again and keeps the stamped call selected.
  QTest::keyClick(form->grid(), Qt::Key_F2);
  EXPECT_EQ(form->grid()->model()->rowCount(), 5);
  EXPECT_EQ(form->grid()->currentIndex().row(), 0);
  EXPECT_EQ(cell(0, 6).trimmed(), "고객접수");

  // Ctrl+PageDown goes to the last row, here the call that the stamp's reading brought in.
  QTest::keyClick(form->grid(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(form->grid()->currentIndex().row(), 4);
  EXPECT_EQ(cell(4, 3).trimmed(), "0101112222");
  EXPECT_EQ(form->numberText(), "010-111-2222");
}

TEST_F(LogWindow, ACallDeletedByAnotherPcIsNotActedOn) {
  open(links());
  select(1);
  // This deletes the record behind the window, which still shows the call in its grid.
  xb::Table& other = logRow(2);
  ASSERT_TRUE(other.lock().isOk());
  ASSERT_TRUE(other.deleteRecord().isOk());
  ASSERT_TRUE(other.unlock().isOk());
  // F2 must look at the record again before acting; relying on the grid would start a reception
  // for a deleted call.
  QTest::keyClick(form->grid(), Qt::Key_F2);
  EXPECT_TRUE(calls.log.empty());
  // Deleting only marks a DBF record, so it can still be visited here to show that no stamp
  // reached it.
  EXPECT_EQ(logRow(2).getTrimmed("STAT"), "");
}

}  // namespace
