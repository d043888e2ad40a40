// The cash book window: the month of the clock and the month buttons, the
// day padded and the balances rebuilt after saves and deletes from the
// panel, the kind box, the delete question, F7, and the prints leaving the
// window on the month it showed.
#include <QTableView>
#include <QTest>

#include "BookFixture.h"
#include "BookWindowFixture.h"
#include "PrintFixtures.h"
#include "books/books/uCoinMain.h"
#include "books/books/uSLScope.h"
#include "common/edit/xEdit.h"

using namespace bookwindow;

namespace {

class CoinWindow : public BookWindowTest {
 protected:
  void saveRow(TFormCoinMain& w, const char* day, const char* summary, const char* expense,
               const char* income) {
    w.Add();
    w.edit("SLB01")->SetText(day);
    w.edit("SLB02")->SetText(summary);
    w.edit("SLB12")->SetText(expense);
    w.edit("SLB11")->SetText(income);
    QTest::keyClick(w.edit("SLB03"), Qt::Key_F12);
    ASSERT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
  }
  std::map<uint32_t, int64_t> stored(const char* yyyymm = "202405") {
    xb::Table t;
    EXPECT_TRUE(t.open(dir / "COIN" / (std::string("DB") + yyyymm + ".DBF")).isOk());
    return bookfixture::storedBalances(t);
  }
  std::map<uint32_t, int64_t> rebuilt() {
    xb::Table t;
    EXPECT_TRUE(t.open(dir / "COIN" / "DB202405.DBF").isOk());
    return bookfixture::rebuiltBalances(t, false);
  }
};

TEST_F(CoinWindow, EachShowingGoesToTheClocksMonthAndTheButtonsTurnTheYear) {
  TFormCoinMain w(context);
  w.show();
  EXPECT_EQ(w.cashMonth().yyyymm(), "202405");
  EXPECT_TRUE(std::filesystem::exists(dir / "COIN" / "DB202405.DBF"));
  for (int i = 0; i < 8; ++i) w.NextMonth();
  EXPECT_EQ(w.cashMonth().yyyymm(), "202501");
  EXPECT_TRUE(std::filesystem::exists(dir / "COIN" / "DB202501.DBF"));
  w.PriorMonth();
  EXPECT_EQ(w.cashMonth().yyyymm(), "202412");
  w.close();
  EXPECT_FALSE(w.book().isOpen());
  w.show();
  EXPECT_EQ(w.cashMonth().yyyymm(), "202405");
  w.NextMonth();
  w.CurrentMonth();
  EXPECT_EQ(w.cashMonth().yyyymm(), "202405");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CoinWindow, SavesPadTheDayAndKeepEveryBalanceEqualToARebuild) {
  TFormCoinMain w(context);
  w.show();
  w.Add();
  EXPECT_EQ(w.edit("SLB01")->Text(), "15");  // today's day
  EXPECT_TRUE(w.kind().isEmpty());
  w.Cancel();
  saveRow(w, "5", "IN", "0", "10,000");
  saveRow(w, "5", "OUT", "3000", "0");
  EXPECT_EQ(w.kind(), QStringLiteral("지출"));
  EXPECT_EQ(stored(), (std::map<uint32_t, int64_t>{{1, 10000}, {2, 7000}}));
  saveRow(w, "03", "EARLY", "0", "500");
  EXPECT_EQ(stored(), rebuilt());
  EXPECT_EQ(w.positionText(), QStringLiteral("1 / 3"));  // the saved row, first by day
  w.Change();  // moved to a later day: the rows it passed are rebuilt too
  w.edit("SLB01")->SetText("20");
  w.Save();
  EXPECT_EQ(stored(), rebuilt());
  EXPECT_EQ(w.kind(), QStringLiteral("수입"));
  xb::Table t;
  XB_ASSERT_OK(t.open(dir / "COIN" / "DB202405.DBF"));
  XB_ASSERT_OK(t.goTo(3));
  EXPECT_EQ(t.getString("SLB01"), "20");
  EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join("|").toStdString();
}

// With no row to show (an empty month, the month's last row deleted) the
// whole panel is empty: the kind box keeps no kind of a row no longer shown.
TEST_F(CoinWindow, WithoutARowTheKindBoxIsEmptyToo) {
  TFormCoinMain w(context);
  w.show();
  saveRow(w, "05", "OUT", "3,000", "0");
  ASSERT_EQ(w.kind(), QStringLiteral("지출"));
  w.NextMonth();
  EXPECT_TRUE(w.edit("SLB02")->Text().empty());
  EXPECT_TRUE(w.kind().isEmpty());
  w.PriorMonth();
  ASSERT_EQ(w.kind(), QStringLiteral("지출"));
  boxes.answer(true);
  QTest::keyClick(w.grid(), Qt::Key_F4);
  EXPECT_EQ(liveRows(dir / "COIN" / "DB202405.DBF"), 0u);
  EXPECT_TRUE(w.kind().isEmpty());
}

// The office's case: F2 shows today's day selected, "5" typed over it is
// the fifth (stored "05", sorted before the 10th) and every running balance
// after it follows; a day outside the month is refused with the entry kept.
TEST_F(CoinWindow, ADayTypedOverTheSelectedDayIsThatDayPadded) {
  TFormCoinMain w(context);
  w.show();
  QApplication::setActiveWindow(&w);
  saveRow(w, "03", "IN", "0", "100,000");
  saveRow(w, "10", "OUT", "30,000", "0");
  saveRow(w, "20", "OUT", "5,000", "0");
  QTest::keyClick(w.grid(), Qt::Key_F2);
  TxEdit* day = w.edit("SLB01");
  ASSERT_EQ(day->selectedText(), QStringLiteral("15"));
  QTest::keyClicks(day, QStringLiteral("5"));
  w.edit("SLB02")->SetText("OUT");
  w.edit("SLB12")->SetText("12,000");
  w.edit("SLB11")->SetText("0");
  QTest::keyClick(w.edit("SLB03"), Qt::Key_F12);
  ASSERT_EQ(w.stateCaption(), QStringLiteral("자료조회")) << boxes.texts().join("|").toStdString();
  xb::Table t;
  XB_ASSERT_OK(t.open(dir / "COIN" / "DB202405.DBF"));
  XB_ASSERT_OK(t.goTo(4));
  EXPECT_EQ(t.getString("SLB01"), "05");
  EXPECT_EQ(stored(), (std::map<uint32_t, int64_t>{{1, 100000}, {2, 58000}, {3, 53000}, {4, 88000}}));

  w.Add();
  w.edit("SLB01")->SetText("32");
  w.edit("SLB02")->SetText("OUT");
  QTest::keyClick(w.edit("SLB03"), Qt::Key_F12);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("신규입력"));  // the entry is kept
  EXPECT_EQ(w.edit("SLB01")->Text(), "32");
  ASSERT_FALSE(boxes.texts().isEmpty());
  EXPECT_TRUE(boxes.texts().back().contains(QStringLiteral("01 ~ 31")));
  EXPECT_EQ(liveRows(dir / "COIN" / "DB202405.DBF"), 4u);
}

TEST_F(CoinWindow, DeleteAsksWithTheDayAndSummaryAndRebuildsTheMonth) {
  TFormCoinMain w(context);
  w.show();
  saveRow(w, "01", "FIRST", "0", "100");
  saveRow(w, "02", "SECOND", "0", "50");
  QTest::keyClick(w.grid(), Qt::Key_Home);
  w.grid()->setCurrentIndex(w.grid()->model()->index(0, 0));
  boxes.answer(true);
  QTest::keyClick(w.grid(), Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            QStringLiteral("01일 / FIRST       \r\r 확실히 삭제하겠습니까 ?"));
  EXPECT_EQ(stored(), (std::map<uint32_t, int64_t>{{2, 50}}));
}

TEST_F(CoinWindow, F7RebuildsAMonthWhoseBalancesWereWrong) {
  std::filesystem::create_directories(dir / "COIN");
  xb::Table month;
  XB_ASSERT_OK(SLCOINTableOpen(month, "202405", dir.path()));
  addRow(month, {{"SLB01", "01"}, {"SLB11", int64_t(100)}, {"SLB13", int64_t(999)}});
  addRow(month, {{"SLB01", "02"}, {"SLB12", int64_t(30)}, {"SLB13", int64_t(999)}});
  month.close();
  TFormCoinMain w(context);
  w.show();
  QTest::keyClick(w.grid(), Qt::Key_F12);  // nothing in the cash book while browsing
  EXPECT_EQ(stored(), (std::map<uint32_t, int64_t>{{1, 999}, {2, 999}}));
  QTest::keyClick(w.grid(), Qt::Key_F7);
  EXPECT_EQ(stored(), (std::map<uint32_t, int64_t>{{1, 100}, {2, 70}}));
  EXPECT_EQ(w.positionText(), QStringLiteral("2 / 2"));
}

class CoinWindowPrint : public BookWindowPrintTest {
 protected:
  void SetUp() override {
    BookWindowPrintTest::SetUp();
    std::filesystem::create_directories(dir / "COIN");
    XB_ASSERT_OK(SLCOINTableCreate(dir / "COIN" / "SLCOIN.DBF"));
    for (const char* yyyymm : {"202405", "202406"}) {
      xb::Table month;
      XB_ASSERT_OK(SLCOINTableOpen(month, yyyymm, dir.path()));
      addRow(month, {{"SLB01", "01"}, {"SLB02", std::string("ZZ") + yyyymm}});
      addRow(month, {{"SLB01", "02"}, {"SLB02", std::string("AA") + yyyymm}});
    }
  }
};

TEST_F(CoinWindowPrint, ThePeriodPrintWalksTheMonthsAndReturnsToTheMonthShown) {
  TFormCoinMain w(context);
  w.show();
  w.NextMonth();
  inNextDialog([](QWidget* dialog) {
    // Pre-filled with the month shown; widened to both months.
    EXPECT_EQ(dialog->findChild<TxEdit*>("EditFrom")->Text(), "2024.06.01");
    EXPECT_EQ(dialog->findChild<TxEdit*>("EditTo")->Text(), "2024.06.30");
    dialog->findChild<TxEdit*>("EditFrom")->SetText("2024.05.01");
    QTest::keyClick(dialog, Qt::Key_F12);
  });
  ui.then(chooseText(dir / "out.txt"));
  QTest::keyClick(w.grid(), Qt::Key_F8);
  const std::string text = readFile(dir / "out.txt");
  EXPECT_NE(text.find("ZZ202405"), std::string::npos);
  EXPECT_NE(text.find("AA202406"), std::string::npos);
  EXPECT_EQ(w.cashMonth().yyyymm(), "202406");
  EXPECT_EQ(w.book().order(), 1);
  EXPECT_EQ(w.positionText(), QStringLiteral("2 / 2"));
}

TEST_F(CoinWindowPrint, TheSummaryPrintRunsInSummaryOrderAndPutsBackOrderAndRow) {
  TFormCoinMain w(context);
  w.show();
  ui.then(chooseText(dir / "out.txt"));
  QTest::keyClick(w.grid(), Qt::Key_F9);
  const std::string text = readFile(dir / "out.txt");
  EXPECT_LT(text.find("AA202405"), text.find("ZZ202405"));
  EXPECT_NE(text.find(cp("해당년월: 2024년 5월")), std::string::npos);
  EXPECT_EQ(w.book().order(), 1);
  EXPECT_EQ(w.positionText(), QStringLiteral("2 / 2"));
}

}  // namespace
