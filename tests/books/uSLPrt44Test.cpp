// The issued-documents report as a text file on the shipped template,
// against a golden file (the date of printing masked): a page break with
// the running totals at its foot, one document number of two customers
// whose lines interleave, a document over two dates, lines whose customer
// is unknown or deleted.
#include <QDate>
#include <cstdlib>

#include "IssuedFixture.h"
#include "books/uSLPrt44.h"

using issued::IssuedTest;

namespace {

TEST_F(IssuedTest, TheReportBreaksPagesWithTotalsSoFarAndOneLinePerCustomersDocument) {
  ASSERT_TRUE(ini.writeInteger("SLPRT#44", "BOTTOMMARGIN", 90 - 20));  // LastLine 20
  ui.then(chooseText(dir / "out.txt"));
  TSLPrt44 report;
  report.DataFolder = dir.path();
  XB_ASSERT_OK(lines.goTop());
  EXPECT_TRUE(report.PrintIssuedDocuments(cp("기간별 발행내역 ( 2024.05.01 ~ 2024.06.30 )"),
                                          customers, lines));
  std::string text = readFile(dir / "out.txt");
  const std::string today = QDate::currentDate().toString("yyyy.MM.dd").toStdString();
  for (size_t at; (at = text.find(today)) != std::string::npos;) text.replace(at, 10, "YYYY.MM.DD");
  const std::filesystem::path golden = std::filesystem::path(BOOKS_GOLDEN_DIR) / "slprt44.txt";
  if (std::getenv("PELMOR_UPDATE_GOLDEN")) writeFile(golden, text);
  EXPECT_EQ(text, readFile(golden));
  // Document 1 is two customers' documents, each with all of its lines.
  EXPECT_EQ(documentsPrinted(),
            (std::vector<std::string>{"1 가나상사 3,000 300", "1 다라상회 5,000 500",
                                      "2 다라상회 7,000 700", "3 가나상사 100 10",
                                      "4 가마상점 9,000 900", "5  300 30", "6  400 40"}));
}

}  // namespace
