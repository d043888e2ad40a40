// The dormant and top-customer lists: the recount behind them, their
// titles in print, and the statistics search and order dialogs they open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "CardWindowFixture.h"
#include "common/xModuleText.h"
#include "customers/stats/uDRHuman.h"
#include "customers/stats/uDRSSeek.h"
#include "customers/stats/uDRSSort.h"
#include "customers/stats/uDRWooSu.h"

using namespace cardtest;

namespace {

// Customers 1-4 registered in January (4 in June) with trips in May.
struct StatsLists : PrintingCardWindowTest {
  // The base class sets up first, because the rows below go into its tables.
  void SetUp() override {
    PrintingCardWindowTest::SetUp();
    const char* names[] = {"kim", "lee", "kang", "park"};
    for (int n = 1; n <= 4; ++n)
      addRow(tables.drs, {{"SLM05", key(n)},
                          {"SLM01", std::string(names[n - 1])},
                          {"SLM07", std::string(n == 4 ? "2024.06.02" : "2024.01.01")}});
    auto trip = [&](int n, const char* day, int64_t fare) {
      addRow(tables.drh, {{"DRH01", key(n)}, {"DRH04", std::string(day)}, {"DRH11", fare}});
    };
    // In May customer 1 reaches 30000 + 20000 = 50000 with two trips, and customer 2 reaches 49999
    // with one on the last day. The 90000 of April must not count for May.
    trip(1, "2024.05.03", 30000);
    trip(1, "2024.05.20", 20000);
    trip(2, "2024.05.31", 49999);
    trip(2, "2024.04.30", 90000);
  }

  // Writes a small print layout: the title line in brackets, then a block whose .SEQ, .SLM05 and
  // .SLM01 are filled in for each listed customer.
  void writeListTemplate(const char* name) {
    std::filesystem::create_directories(dir / "sys");
    // Binary mode keeps the \r\n written below as it is; text mode on Windows would turn it into
    // \r\r\n.
    std::ofstream out(dir / "sys" / name, std::ios::binary);
    for (const char* line : {"", "", "", "[.TITLE                                   ]", "", "", "",
                             "-", ".SEQ .SLM05", ".SLM01", "", ""})
      out << line << "\r\n";
  }

  // Drops the carriage returns, blank lines and outer blanks, so the comparison covers the printed
  // text and not the empty lines of the layout.
  std::vector<std::string> printedLines() {
    std::vector<std::string> lines;
    std::istringstream in(readFile(dir / "out.txt"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!TrimStr(line).empty()) lines.push_back(TrimStr(line));
    }
    return lines;
  }
};

TEST_F(StatsLists, DormantListAfterTheRecountAndItsTitle) {
  TFormDRHuman w(context);
  w.show();
  // Before a range is chosen the list holds all four customers.
  EXPECT_EQ(w.positionText(), QStringLiteral("1 / 4"));
  w.ShowDormant("2024.05.01", "2024.05.30");
  // 2's only May trip is after the range; 4 registered after it.
  EXPECT_EQ(w.rangeText(), QStringLiteral(" ( 2024.05.01 ~ 2024.05.30 )"));
  EXPECT_EQ(w.rowCount(), 2);
  // With a range on, the label shows only the number of rows.
  EXPECT_EQ(w.positionText(), QStringLiteral("2"));
  writeListTemplate("DRPrt#53.txt");
  // The choice of text output is queued before Print(), which opens the dialog that uses it.
  ui.then(chooseText(dir / "out.txt"));
  w.Print();
  // In "1 2" the first figure is the running number and the second the customer number; the "-"
  // line stands between two customers.
  EXPECT_EQ(printedLines(),
            (std::vector<std::string>{cp("[ 휴면고객명단 ( 2024.05.01 ~ 2024.05.30 ) ]"), "1 2",
                                      "lee", "-", "2 3", "kang"}));
  w.ClearRange();
  EXPECT_EQ(w.rowCount(), 4);
  XB_ASSERT_OK(tables.drs.goTo(1));
  EXPECT_EQ(tables.drs.getInt("DRS09"), 2);  // the recount's values stay
}

TEST_F(StatsLists, TopListAtTheMinimumsAndItsTitle) {
  TFormDRWooSu w(context);
  w.show();
  struct Case {
    int64_t amount, count;
    int rows;
  };
  // The May totals are 50000 from two trips and 49999 from one. Asking for 50000 and 2 leaves
  // customer 1, 49999 and 1 leaves both, 50001 leaves none, and 0 and 0 lets through all four,
  // even those who did not ride.
  for (const Case& c : {Case{50000, 2, 1}, Case{49999, 1, 2}, Case{50001, 1, 0}, Case{0, 0, 4}}) {
    SCOPED_TRACE(c.amount);
    w.ShowTop(RangeKind::Month, "2024.05", "", c.amount, c.count);
    EXPECT_EQ(w.rowCount(), c.rows);
  }
  EXPECT_EQ(w.rangeText(), QStringLiteral(" ( 월별 : 2024.05 )"));
  // The largest total first: in April only customer 2 rode.
  w.ShowTop(RangeKind::Month, "2024.04", "", 0, 0);
  // Customer 2 was added second, so the record number equals the customer number here.
  EXPECT_EQ(w.currentRecNo(), 2u);
  w.ClearRange();
  EXPECT_EQ(w.rowCount(), 4);
  w.ShowTop(RangeKind::Month, "2024.05", "", 50000, 2);
  writeListTemplate("DRPrt#52.txt");
  ui.then(chooseText(dir / "out.txt"));
  w.Print();
  // The title is set between the brackets of the layout, so this shorter text has more blanks
  // around it than the dormant one.
  EXPECT_EQ(printedLines(),
            (std::vector<std::string>{cp("[      우수고객명단 ( 월별 : 2024.05 )    ]"), "1 1", "kim"}));
}

TEST_F(StatsLists, SearchStaysWithinTheListsFilterAndGivesItBack) {
  // The fifth customer matches "kim" but has 3 trips, which keeps the row outside the filter used
  // below.
  addRow(tables.drs, {{"SLM05", key(5)},
                      {"SLM01", std::string("kimx")},
                      {"SLM07", std::string("2024.01.01")},
                      {"DRS09", int64_t(3)}});
  const std::string filter = "DRS09 = 0";
  struct Case {
    int item;
    const char* text;
    uint32_t found;
    const char* message;
  };
  // Item 0 searches the name and item 3 the customer number. A hit is given as its record number,
  // and 0 stands for no hit along with a message.
  const Case cases[] = {
      {0, "kim", 1, ""},  // kimx rode: outside the list
      {3, "2", 2, ""},
      {3, "5", 0, "고객번호가 없습니다. 찾을 자료를 다시 입력하세요"},  // outside
      {0, "zz", 0, "해당자료가 없습니다. 찾을 자료를 다시 입력하세요"},
      {3, "9", 0, "고객번호가 없습니다. 찾을 자료를 다시 입력하세요"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TFormDRSSeek seek(context);
    // Four rows pass the filter; the fifth customer is the one left out.
    seek.ScopeCount = 4;
    seek.ScopeFilter = filter;
    seek.show();
    seek.SetItem(c.item);
    seek.SetSearchText(c.text);
    seek.RunQuickSearch();
    EXPECT_EQ(seek.SelectedRecNo, c.found);
    EXPECT_EQ(seek.resultText(), QString::fromUtf8(c.message));
    seek.reject();
    // After closing, the table must have the list's own filter again, or the list behind the
    // dialog would show other rows.
    EXPECT_EQ(seek.table().filter(), filter);
  }
  TFormDRSSeek seek(context);
  seek.ScopeCount = 4;
  seek.ScopeFilter = filter;
  seek.show();
  seek.SetItem(0);
  // The letter stands inside both names and not at their start, so the search looks at the whole
  // text. Two hits are counted in a message.
  seek.SetSearchText("a");  // kang and park; kimx is outside
  seek.RunQuickSearch();
  EXPECT_EQ(seek.hitRows(), 2);
  EXPECT_EQ(seek.resultText(), QStringLiteral("해당자료가 2개 존재합니다."));
}

TEST_F(StatsLists, TypingADigitChoosesThatOrderAndCloses) {
  TFormDRSSort sort(tables.drs);
  sort.show();
  QTest::keyClick(&sort, Qt::Key_4);
  EXPECT_EQ(sort.result(), QDialog::Accepted);
  // The dialog changes the order of the very table it was given, so the result can be read from
  // the table.
  EXPECT_EQ(tables.drs.orderName(), "SLM05");
  TFormDRSSort again(tables.drs);
  again.ChooseItem(8);
  EXPECT_EQ(tables.drs.orderName(), "DRS08");
}

}  // namespace
