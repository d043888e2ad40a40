// The issued-documents report as a text file on the shipped template,
// against a golden file (the date of printing masked): a page break with
// the running totals at its foot, one document number of two customers
// whose lines interleave, a document over two dates, lines whose customer
// is unknown or deleted.
#include <QDate>
#include <cctype>
#include <cstdlib>

#include "IssuedFixture.h"
#include "books/invoiceforms/uSLPrt44.h"
#include "common/xModuleText.h"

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

TEST_F(IssuedTest, OneNumberOfManyCustomersBreaksThePageWithItsHeaderAndFoot) {
  for (int customer = 11; customer <= 18; ++customer) {
    addRow(lines, {{"LST01", "        " + std::to_string(customer)},
                   {"LST02", std::string("9")},
                   {"LST10", std::string("2024")},
                   {"LST11", std::string("07")},
                   {"LST12", std::string("01")},
                   {"LST17", int64_t{100}},
                   {"LST19", int64_t{10}}});
  }
  XB_ASSERT_OK(lines.setFilter("LST02 = \"9\""));
  XB_ASSERT_OK(lines.goTop());
  ASSERT_TRUE(ini.writeInteger("SLPRT#44", "BOTTOMMARGIN", 90 - 20));  // LastLine 20
  ui.then(choosePreview());
  TSLPrt44 report;
  report.DataFolder = dir.path();
  EXPECT_TRUE(report.PrintIssuedDocuments("T9", customers, lines));
  ASSERT_EQ(ui.previews().size(), 1);
  const auto& pages = ui.previews()[0].lines;
  ASSERT_EQ(pages.size(), 2);
  int documents = 0;
  for (const auto& page : pages) {
    ASSERT_GE(page.size(), 2);
    EXPECT_EQ(TrimStr(page[1]), "T9");  // every page opens with the header
    for (const std::string& l : page) documents += l.starts_with("   ") && std::isdigit(l[3]);
  }
  EXPECT_EQ(documents, 8);
  // The first page's foot adds up the four lines on it.
  EXPECT_NE(pages[0].back().find("400"), std::string::npos) << pages[0].back();
  EXPECT_NE(pages[1].back().find("800"), std::string::npos) << pages[1].back();
}

}  // namespace
