// The per-shop sales statistics offscreen: the period key and its clamp,
// the period switch with its 64-bit total, the orders as the ledgers' tags
// give them, the find, the chart's ten shops and the rising-or-falling
// print with its kind and count.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QPushButton>

#include "reports/charts/ChartCanvas.h"
#include "ReportFixture.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "common/AppContext.h"
#include "common/grids/HighlightModel.h"
#include "data/tables/ShopSalesTables.h"
#include "reports/shops/ShopSalesStats.h"
#include "reports/charts/TeeBasic2.h"
#include "reports/shops/uPL210.h"
#include "reports/shops/uPLFound.h"
#include "reports/shops/uPLScope03.h"

namespace {

// Checks the per-shop sales windows, their search, chart and print against small ledgers with
// known sums. The tests that open a sales window write their rows, close the fixture's table, then
// open the window on the shared context and compare cells, totals, the current row or the printed
// text. The rule test at the top calls plain functions; the chart tests at the end fill the chart
// form's public fields before showing it. The clock is held at this May 2024 moment, so the period
// a window opens at without saved settings does not depend on the day of the run.
const QDateTime kMay(QDate(2024, 5, 20), QTime(10, 0));

TEST(ShopSalesRules, PeriodKeysClampsAndTitles) {
  using reports::halfFamily;
  using reports::monthFamily;
  using reports::quarterFamily;
  // The key is the year followed by the period padded to two digits, so the order of the texts is
  // the order in time: without the padding, month 12 would sort before month 3.
  EXPECT_EQ(reports::periodKey(2007, 3), "200703");
  EXPECT_EQ(reports::periodKey(2007, 12), "200712");
  struct Clamp {
    int value, periods, expected;
  };
  // A value out of range is held at the nearest end, not wrapped round: 13 of 12 gives 12 and 0
  // gives 1.
  for (const Clamp& c : {Clamp{5, 12, 5}, Clamp{5, 4, 4}, Clamp{2, 4, 2}, Clamp{2, 2, 2},
                         Clamp{1, 2, 1}, Clamp{0, 12, 1}, Clamp{13, 12, 12}})
    EXPECT_EQ(reports::clampPeriod(c.value, c.periods), c.expected) << c.value << "/" << c.periods;
  struct Title {
    const reports::ShopSalesFamily& family;
    int period;
    const char* chart;
    const char* print;
  };
  // Months and quarters print their number, while halves are named in words, 전반기 for 1 and 하반기 for
  // 2. The month's chart title alone has 별 after the shops.
  for (const Title& t : {Title{monthFamily(), 3, "업소(업체)별 2007년도 3월분 매출통계(상위 10)",
                               "매출 신장 (2007년도 3월분)"},
                         Title{quarterFamily(), 2, "업소(업체) 2007년도 2분기 매출통계(상위 10)",
                               "매출 신장 (2007년도 2분기)"},
                         Title{halfFamily(), 1, "업소(업체) 2007년도 전반기 매출통계(상위 10)",
                               "매출 신장 (2007년도 전반기)"},
                         Title{halfFamily(), 2, "업소(업체) 2007년도 하반기 매출통계(상위 10)",
                               "매출 신장 (2007년도 하반기)"}}) {
    EXPECT_EQ(reports::chartTitle(t.family, 2007, t.period), t.chart);
    EXPECT_EQ(reports::printTitle(t.family, 2007, t.period, 1), t.print);
  }
  // The last argument is the kind: 1 in the loop above gives the rising title, 2 the falling one.
  EXPECT_EQ(reports::printTitle(monthFamily(), 2007, 3, 2), "매출 하락 (2007년도 3월분)");
}

// Holds the month ledger open for writing until the test closes it. The shops are the same in
// several tests, so a change to march() moves the expected totals, orders, finds and prints
// together.
class ShopSalesWindowTest : public ReportPrintTest {
 protected:
  void SetUp() override {
    ReportPrintTest::SetUp();
    // Only the month ledger is made here; the test that filters quarters and halves makes those
    // two files itself.
    XB_ASSERT_OK(PLTableCreate(dir / "PLMM.DBF"));
    XB_ASSERT_OK(PLMMTableOpen(ledger, dir.path()));
  }
  // Adds one row and derives PL06 from the two amounts, so a row's difference always agrees with
  // them. Callers pad the number on the left to ten characters, because it is ordered as text.
  void shop(const char* period, const char* number, const char* name, int64_t previous,
            int64_t current) {
    addRow(ledger, {{"PL01", std::string(period)},
                    {"PL02", std::string(number)},
                    {"PL03", std::string(name)},
                    {"PL04", previous},
                    {"PL05", current},
                    {"PL06", current - previous}});
  }
  // The March 2007 shops, in PL05 order ALPHA, BETA, DELTA, GAMMA.
  void march() {
    shop("200702", "         1", "ALPHA", 0, 1000);
    shop("200703", "         1", "ALPHA", 1000, 3000);
    shop("200703", "         2", "BETA", 2000, 1500);
    shop("200703", "         4", "DELTA", 3000, 1500);
    // GAMMA, number 3, goes in after DELTA, number 4, so that the order by number differs from the
    // order in the file. Its 999 is one character shorter than the other March amounts.
    shop("200703", "         3", "GAMMA", 499, 999);
    // February and April belong to ALPHA too: the March list must leave them out, while the side
    // list must show them.
    shop("200704", "         1", "ALPHA", 3000, 7000);
  }
  // Column `column` of every listed row, as shown.
  std::vector<QString> column(TFormPL210& window, int column) {
    std::vector<QString> cells;
    for (int row = 0; row < window.model()->rowCount(); ++row)
      cells.push_back(window.model()->index(row, column).data().toString());
    return cells;
  }
  // The row comes from the grid, so this follows the cursor the user sees; column 1 holds the
  // shop's name.
  QString current(TFormPL210& window) {
    return window.model()->index(window.grid()->currentIndex().row(), 1).data().toString();
  }

  // Constructed before SetUp runs, so before the ledger file is made. The lambda supplies the
  // fixed time.
  AppContext context{resolveAppFolders(), [] { return kMay; }};
  xb::Table ledger;
};

TEST_F(ShopSalesWindowTest, PeriodSwitchRefiltersAndTotalsInSixtyFourBits) {
  march();
  // Three shops at the ledger's widest amount: far beyond 2^31 together.
  for (const char* number : {"         7", "         8", "         9"})
    shop("200705", number, "BIG", 0, 9'999'999'999);
  ledger.close();
  TFormPL210 window(context);
  window.show();
  struct Case {
    int month;
    const char* total;
    const char* count;
  };
  // March adds 3,000 + 1,500 + 1,500 + 999 = 6,999; May adds three times 9,999,999,999. Short
  // totals are padded on the left, but an empty period gives a bare 0. June stands before May so
  // that a filled period is also tried after an empty one.
  for (const Case& c : {Case{3, "        6,999", "( 4 건 )"}, Case{2, "        1,000", "( 1 건 )"},
                        Case{6, "0", "( 0 건 )"}, Case{5, "29,999,999,997", "( 3 건 )"}}) {
    window.setPeriod(2007, c.month);
    EXPECT_EQ(window.totalText(), QString::fromUtf8(c.total)) << c.month;
    EXPECT_EQ(window.countText(), QString::fromUtf8(c.count)) << c.month;
    // Split at blanks, "( 4 건 )" has "(" as part 0 and the number as part 1.
    EXPECT_EQ(window.model()->rowCount(), window.countText().section(QChar(' '), 1, 1).toInt())
        << c.month;
  }
}

TEST_F(ShopSalesWindowTest, OrdersFollowTheDescendingTextOfTheAmountAndMarkTheColumn) {
  march();
  ledger.close();
  TFormPL210 window(context);
  window.show();
  window.setPeriod(2007, 3);
  // Opens in current-sales order; equal sales keep record order.
  EXPECT_EQ(column(window, 1), (std::vector<QString>{"ALPHA", "BETA", "DELTA", "GAMMA"}));
  EXPECT_EQ(window.model()->highlightedColumn(), 3);
  EXPECT_EQ(current(window), "ALPHA");
  // The difference's tag orders ten-character texts: a minus sign stands
  // where a digit would, so -1500 leads and -500 comes before 500.
  window.chooseOrder(4);
  // The texts are aligned right and compared from the left. At the place of -1500's minus sign the
  // others are blank, so it leads; at the next place the 2 of 2000 ranks above the minus of -500,
  // which ranks above the blank of 500.
  EXPECT_EQ(column(window, 4), (std::vector<QString>{"-1,500", "2,000", "-500", "500"}));
  EXPECT_EQ(window.model()->highlightedColumn(), 4);
  window.chooseOrder(1);
  EXPECT_EQ(column(window, 1), (std::vector<QString>{"ALPHA", "BETA", "DELTA", "GAMMA"}));
  window.chooseOrder(0);
  // The cells show the number without its padding. Order in the file would give 1, 2, 4, 3.
  EXPECT_EQ(column(window, 0), (std::vector<QString>{"1", "2", "3", "4"}));
  // The side list: every stored month of the current shop, the last current.
  window.grid()->setCurrentIndex(window.model()->index(0, 0));
  ASSERT_NE(window.sideGrid(), nullptr);
  QAbstractItemModel* side = window.sideGrid()->model();
  ASSERT_EQ(side->rowCount(), 3);
  EXPECT_EQ(side->index(0, 0).data().toString(), "2007.02");
  // Row 2 is April: the side list rests on the newest month, not on the March that the window
  // shows.
  EXPECT_EQ(window.sideGrid()->currentIndex().row(), 2);
  // A period switch keeps the chosen order.
  window.setPeriod(2007, 4);
  EXPECT_EQ(column(window, 1), (std::vector<QString>{"ALPHA"}));
  // Number order was chosen last; a fall back to the opening order would mark column 3.
  EXPECT_EQ(window.model()->highlightedColumn(), 0);
}

TEST_F(ShopSalesWindowTest, FindsBySubstringOrWholeTextAndContinuesFromTheFound) {
  march();
  ledger.close();
  TFormPL210 window(context);
  window.show();
  window.setPeriod(2007, 3);
  struct Case {
    const char* text;
    bool difference, caseSensitive, substring;
    std::vector<QString> found;  // names found press after press
  };
  // The four differences are 2000, -500, -1500 and 500 in the list's order. As a part, 500 is
  // found in the last three; as a whole text only in GAMMA's. The amount is matched without its
  // thousands comma, and blanks around the typed text do not count.
  for (const Case& c :
       {Case{"500", true, false, true, {"BETA", "DELTA", "GAMMA"}},
        Case{"500", true, false, false, {"GAMMA"}}, Case{"-1500", true, false, false, {"DELTA"}},
        Case{"lph", false, false, true, {"ALPHA"}}, Case{"lph", false, true, true, {}},
        Case{" alpha ", false, false, false, {"ALPHA"}}}) {
    TfPL210Found dialog(window.table(), context.programLogFolder(), &window);
    dialog.searchBox()->setText(QString::fromUtf8(c.text));
    // The dialog moves the window's own table, which the case before left on its last row. The
    // first press therefore starts at the top, and later presses go on after the row found.
    dialog.fromStartButton()->setChecked(true);
    dialog.differenceButton()->setChecked(c.difference);
    dialog.caseBox()->setChecked(c.caseSensitive);
    dialog.substringBox()->setChecked(c.substring);
    // The list of shown boxes grows over all the cases, so each case compares with its own
    // starting count.
    const size_t before = boxes.shown().size();
    for (const QString& name : c.found) {
      dialog.Search();
      EXPECT_EQ(window.table().getTrimmed("PL03"), name.toStdString()) << c.text;
      EXPECT_TRUE(dialog.resultLabel()->text().endsWith(", " + name)) << c.text;
    }
    EXPECT_EQ(boxes.shown().size(), before) << c.text;
    // Past the last match: told, and the walk rests on the last row.
    dialog.Search();
    ASSERT_EQ(boxes.shown().size(), before + 1) << c.text;
    EXPECT_TRUE(boxes.texts().back().startsWith(QStringLiteral("해당 자료를 찾을수가 없습니다.")));
    // GAMMA is last in current-sales order, so the walk ends there even when the only match was
    // ALPHA or there was none.
    EXPECT_EQ(window.table().getTrimmed("PL03"), "GAMMA") << c.text;
  }
}

TEST_F(ShopSalesWindowTest, ChartTakesTheTenBestShopsOfThePeriod) {
  // Shop i sells 1000 times i, so the ten best run from S12 down to S3. The file holds them worst
  // first: taking its first ten rows would bring in S1 and S2.
  for (int i = 1; i <= 12; ++i)
    shop("200703", ("        " + std::to_string(10 + i)).c_str(), ("S" + std::to_string(i)).c_str(),
         100, 1000 * i);
  ledger.close();
  TFormPL210 window(context);
  window.show();
  window.setPeriod(2007, 3);
  // Name order is chosen so that the chart has to find the best shops by sales, whatever order the
  // list is in.
  window.chooseOrder(1);
  TDemoForm2 chart;
  window.fillChart(chart);
  ASSERT_EQ(chart.Labels.size(), 10u);
  EXPECT_EQ(chart.Labels.front(), "S12");
  EXPECT_EQ(chart.Labels.back(), "S3");
  EXPECT_EQ(chart.CurrentValues.front(), 12000);
  EXPECT_EQ(chart.PreviousValues.back(), 100);
  EXPECT_EQ(chart.windowTitle(), QStringLiteral("월별 매출 통계"));
  EXPECT_EQ(chart.CurrentTitle, Cp949("당월매출"));
  // The window's order is put back.
  EXPECT_EQ(window.table().orderName(), "PL03");
}

TEST_F(ShopSalesWindowTest, PrintsRisingOrFallingShopsUpToTheCount) {
  march();
  shop("200703", "         5", "EPSILON", 900, 900);  // no change counts as rising
  ledger.close();
  TFormPL210 window(context);
  window.show();
  window.setPeriod(2007, 3);
  window.chooseOrder(1);
  toText();
  window.printTrend(1, 20);
  expectGolden("plprt50.txt");
  struct Case {
    int kind, count;
    std::vector<std::string> printed, absent;
  };
  // Falling with a count of 1 prints BETA, though DELTA fell further, so the count does not cut by
  // the size of the change. In the window's name order the second rising shop would be EPSILON,
  // not GAMMA. A count of 0 differs by kind: falling prints no shop, rising prints all of them.
  for (const Case& c : {Case{1, 2, {"ALPHA", "GAMMA"}, {"EPSILON", "BETA"}},
                        Case{2, 1, {"BETA"}, {"DELTA", "ALPHA"}}, Case{2, 0, {}, {"BETA", "DELTA"}},
                        Case{1, 0, {"ALPHA", "EPSILON", "GAMMA"}, {"BETA", "DELTA"}}}) {
    toText();
    window.printTrend(c.kind, c.count);
    const std::string text = output();
    EXPECT_NE(text.find(c.kind == 1 ? Cp949("매출 신장") : Cp949("매출 하락")), std::string::npos);
    for (const std::string& name : c.printed)
      EXPECT_NE(text.find(name), std::string::npos) << c.kind << "/" << c.count << " " << name;
    for (const std::string& name : c.absent)
      EXPECT_EQ(text.find(name), std::string::npos) << c.kind << "/" << c.count << " " << name;
  }
  EXPECT_EQ(window.table().orderName(), "PL03");
}

TEST_F(ShopSalesWindowTest, ConditionDialogGivesKindAndCount) {
  TFormPLScope03 form;
  TxPLScope03 scope;
  scope.Take(form);
  EXPECT_EQ(scope.Kind, 1);
  EXPECT_EQ(scope.Count, 20);
  form.fallingButton()->setChecked(true);
  form.countEdit()->setText("7");
  // Take reads the controls as they stand at the call, so it is called again after they change.
  scope.Take(form);
  EXPECT_EQ(scope.Kind, 2);
  EXPECT_EQ(scope.Count, 7);
}

TEST_F(ShopSalesWindowTest, OpensAtTheSavedOrClampedPeriod) {
  ledger.close();
  {
    TFormPL210 month(context);
    TFormPL220 quarter(context);
    TFormPL230 half(context);
    // May, without saved settings: the month number held in each range.
    EXPECT_EQ(month.period(), 5);
    EXPECT_EQ(quarter.period(), 4);
    EXPECT_EQ(half.period(), 2);
    EXPECT_EQ(month.year(), 2024);
    month.show();
    month.setPeriod(2007, 3);
    // Closes the window so that the next one, made after this block, has to open at the saved 2007
    // and 3 instead of the clock's May 2024.
    month.reject();
  }
  TFormPL210 again(context);
  EXPECT_EQ(again.year(), 2007);
  EXPECT_EQ(again.period(), 3);
}

TEST_F(ShopSalesWindowTest, QuarterAndHalfFilterTheirOwnLedgers) {
  ledger.close();
  XB_ASSERT_OK(PLTableCreate(dir / "PLYQ.DBF"));
  XB_ASSERT_OK(PLTableCreate(dir / "PLYH.DBF"));
  addRow(dir / "PLYQ.DBF",
         {{"PL01", std::string("200704")}, {"PL03", std::string("Q4")}, {"PL05", int64_t(40)}});
  // The neighbouring quarter has its own amount: a missing filter would total 70 instead of 40,
  // and likewise 30 instead of 20 for the halves.
  addRow(dir / "PLYQ.DBF", {{"PL01", std::string("200703")}, {"PL05", int64_t(30)}});
  addRow(dir / "PLYH.DBF",
         {{"PL01", std::string("200702")}, {"PL03", std::string("H2")}, {"PL05", int64_t(20)}});
  addRow(dir / "PLYH.DBF", {{"PL01", std::string("200701")}, {"PL05", int64_t(10)}});
  TFormPL220 quarter(context);
  quarter.show();
  quarter.setPeriod(2007, 4);
  EXPECT_EQ(quarter.totalText().trimmed(), "40");
  EXPECT_EQ(current(quarter), "Q4");
  TFormPL230 half(context);
  half.show();
  half.setPeriod(2007, 2);
  EXPECT_EQ(half.totalText().trimmed(), "20");
  EXPECT_EQ(current(half), "H2");
  // The half window has no side list, so code shared by the three windows must check this pointer
  // before using it.
  EXPECT_EQ(half.sideGrid(), nullptr);
}

class ShopChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 10; ++i) {
      form.Labels.push_back("S" + std::to_string(i));
      form.PreviousValues.push_back(100 * i);
      form.CurrentValues.push_back(200 * i);
    }
    form.ChartTitle = "TITLE";
    form.PreviousTitle = "PREV";
    form.CurrentTitle = "CUR";
    form.show();
  }
  // Renders first, so that the drawing describes the form's present state. The result refers into
  // the canvas; a test comparing two arrangements copies the faces.
  const reports::ChartDrawing& drawing() {
    form.canvas()->image(form.canvas()->size());
    return form.canvas()->drawing();
  }
  TDemoForm2 form;
};

TEST_F(ShopChartTest, TwoSeriesOfTenShopsPreviousFirst) {
  const reports::ChartModel& model = form.model();
  ASSERT_TRUE(model.compared);
  ASSERT_EQ(model.points.size(), 10u);
  EXPECT_EQ(model.comparison, (std::vector<int64_t>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
  EXPECT_EQ(model.points[9].value, 1800);
  EXPECT_EQ(model.comparisonTitle, "PREV");
  EXPECT_EQ(model.seriesTitle, "CUR");
  EXPECT_EQ(form.canvas()->texts().title, "TITLE");
  // The previous period's marks show values, the current period's label and value.
  const reports::ChartDrawing& d = drawing();
  // Marks run series by series: 0 to 9 are the previous values, 10 to 19 the current ones, so 9
  // and 19 both belong to S9. S0's two zero values still have marks and faces.
  ASSERT_EQ(d.marks.size(), 20u);
  EXPECT_EQ(d.marks[9].text, "900");
  EXPECT_EQ(d.marks[19].text, "S9\n1,800");
  EXPECT_EQ(d.faces.size(), 20u);
}

TEST_F(ShopChartTest, StackedOptionOnTheBarPagePutsEachShopsBarsOnOneAnother) {
  EXPECT_FALSE(form.arrangementBox()->isHidden());
  std::vector<QRectF> side = drawing().faces;
  form.arrangementBox()->setCurrentIndex(2);
  EXPECT_EQ(form.model().arrangement, reports::BarArrangement::Stacked);
  const std::vector<QRectF> stacked = drawing().faces;
  ASSERT_EQ(stacked.size(), 20u);
  // Each shop's previous bar below its current one, in one column.
  for (size_t i = 0; i + 1 < stacked.size(); i += 2) {
    EXPECT_DOUBLE_EQ(stacked[i].left(), stacked[i + 1].left());
    // Screen coordinates grow downwards, so the lower bar's top meets the upper bar's bottom.
    EXPECT_NEAR(stacked[i].top(), stacked[i + 1].bottom(), 0.01);
  }
  EXPECT_NE(side[0].left(), side[1].left());
  form.zoomInButton()->click();
  form.resetButton()->click();
  EXPECT_FALSE(form.resetButton()->isEnabled());
}

TEST(ShopChartEmpty, ShowsTwoEmptySeriesUnderTheTitle) {
  TDemoForm2 form;
  form.ChartTitle = "EMPTY";
  form.show();
  form.canvas()->image(form.canvas()->size());
  // Without any values the chart still counts as a comparison and draws its title, but no marks.
  EXPECT_TRUE(form.model().compared);
  EXPECT_TRUE(form.model().points.empty());
  EXPECT_TRUE(form.canvas()->drawing().marks.empty());
  EXPECT_FALSE(form.canvas()->drawing().title.isEmpty());
}

}  // namespace
