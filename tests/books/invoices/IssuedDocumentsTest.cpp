// The issued-documents report command: the day, month and period filters on
// the trade date, the company, an empty range, and the filter taken off
// again however the print ends.
#include "IssuedFixture.h"
#include "books/invoices/IssuedDocuments.h"

using books::RangeKind;
using issued::IssuedTest;

namespace {

using Documents = std::vector<std::string>;

TEST_F(IssuedTest, TheRangeAndTheCompanyChooseTheDocumentsPrinted) {
  const struct {
    books::PrintRange range;
    Documents expected;
  } cases[] = {
      // One customer's lines of document 1 on another day are not in it.
      {range(RangeKind::Day, "2024.05.03"),
       {"1 가나상사 2,000 200", "1 다라상회 5,000 500", "2 다라상회 7,000 700"}},
      // The month stored as "5" is not May; June is not either.
      {range(RangeKind::Month, "2024.05"),
       {"1 가나상사 3,000 300", "1 다라상회 5,000 500", "2 다라상회 7,000 700", "5  300 30",
        "6  400 40"}},
      {range(RangeKind::Period, "2024.05.03", "2024.06.01"),
       {"1 가나상사 2,000 200", "1 다라상회 5,000 500", "2 다라상회 7,000 700",
        "4 가마상점 9,000 900", "5  300 30", "6  400 40"}},
      {range(RangeKind::Month, "2024.05", "", "다라"),
       {"1 다라상회 5,000 500", "2 다라상회 7,000 700"}},
      // The first company in name order that begins with the text.
      {range(RangeKind::Month, "2024.05", "", "가"), {"1 가나상사 3,000 300"}},
      // A company nobody has: every customer.
      {range(RangeKind::Day, "2024.05.03", "", "없는상사"),
       {"1 가나상사 2,000 200", "1 다라상회 5,000 500", "2 다라상회 7,000 700"}},
      // A quote typed into the range neither breaks nor widens the filter.
      {range(RangeKind::Day, "2024\".05"), {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = "out" + std::to_string(++n) + ".txt";
    ui.then(chooseText(dir / file));
    EXPECT_TRUE(PrintIssuedReport(dir.path(), customers, lines, c.range)) << n;
    EXPECT_EQ(documentsPrinted(file.c_str()), c.expected) << n;
    EXPECT_EQ(lines.filter(), "") << n;
    EXPECT_EQ(customers.orderName(), "ASDOC01") << n;
  }
  // Only the text file's notice, once a print: no refused filter.
  ASSERT_EQ(boxes.texts().size(), std::size(cases));
  for (const QString& text : boxes.texts())
    EXPECT_TRUE(text.startsWith(QStringLiteral("보고서가 텍스트 화일로"))) << text.toStdString();
}

TEST_F(IssuedTest, AnEmptyRangePrintsNoDocumentLineOnlyZeroTotals) {
  ui.then(chooseText(dir / "out.txt"));
  EXPECT_TRUE(PrintIssuedReport(dir.path(), customers, lines, range(RangeKind::Day, "2023.01.01")));
  EXPECT_TRUE(documentsPrinted().empty());
  const QString text = cp949::toQString(readFile(dir / "out.txt"));
  EXPECT_TRUE(text.contains(QStringLiteral("일별 발행내역 ( 2023.01.01 )")));
  for (const QString& caption :
       {QStringLiteral("총    합    계"), QStringLiteral("누          계")}) {
    const QString totals = text.mid(text.indexOf(caption)).section(QLatin1Char('\n'), 0, 0);
    EXPECT_EQ(totals.simplified(), caption.simplified() + QStringLiteral(" 0 0 0"));
  }
}

TEST_F(IssuedTest, AMissingTemplateIsToldAndTheFilterIsTakenOff) {
  std::filesystem::remove(dir / "sys/SLPRT#44.txt");
  EXPECT_FALSE(PrintIssuedReport(dir.path(), customers, lines, range(RangeKind::Month, "2024.05")));
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("출력양식이 존재하지않습니다")));
  EXPECT_EQ(ui.dialogsShown(), 0);
  EXPECT_EQ(lines.filter(), "");
}

TEST_F(IssuedTest, ALineShowsItsLiveCustomerOrNothing) {
  const struct {
    const char* lst01;
    const char *number, *company, *representative;
  } cases[] = {{"         2", "         2", "다라상회", "이다라"},
               {"        99", "", "", ""},
               {"         4", "", "", ""},  // deleted
               {"          ", "", "", ""}};
  for (const auto& c : cases) {
    const LineCustomer found = customerOfLine(customers, c.lst01);
    EXPECT_EQ(found.number, c.number) << c.lst01;
    EXPECT_EQ(cp949::toQString(found.company).trimmed(), QString::fromUtf8(c.company));
    EXPECT_EQ(cp949::toQString(found.representative).trimmed(),
              QString::fromUtf8(c.representative));
    EXPECT_EQ(customers.orderName(), "ASDOC01");
  }
}

}  // namespace
