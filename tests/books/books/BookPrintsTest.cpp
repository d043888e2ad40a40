// The six book prints as text files on the shipped templates, against
// golden files (the date of printing masked): page breaks, group lines split
// by a page, the cash period walk across a year end, what stops a print,
// and the captions the shipped templates put over the amounts.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "BookFixture.h"
#include "PrintFixtures.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "books/books/BookPrints.h"
#include "data/tables/BookTables.h"

namespace {

class BookPrintsTest : public PrintTest {
 protected:
  // Copies the shipped templates into the test's own folder, so that a test can remove one without
  // touching the originals.
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(BOOKS_TEMPLATE_DIR)) {
      std::filesystem::create_directories(dir / "sys");
      std::filesystem::copy_file(entry.path(), dir.path() / "sys" / entry.path().filename());
    }
  }
  // Lines on a page before the footer lines: LastLine = 90 - margin.
  void lastLine(const char* formId, int last) {
    ASSERT_TRUE(ini.writeInteger(formId, "BOTTOMMARGIN", 90 - last));
  }
  // The text output with the date of printing masked, against golden/<name>.
  void expectGolden(const std::string& name) {
    std::string text = readFile(dir / "out.txt");
    const std::string today = QDate::currentDate().toString("yyyy.MM.dd").toStdString();
    // The mask has the ten characters of the date, so the columns behind it keep their places. It
    // does not contain the date itself, so the search comes to an end.
    for (size_t at; (at = text.find(today)) != std::string::npos;)
      text.replace(at, 10, "YYYY.MM.DD");
    const std::filesystem::path golden = std::filesystem::path(BOOKS_GOLDEN_DIR) / name;
    // With this variable set, the golden file is first overwritten with the new text and the
    // comparison then passes in any case. Only a run without it tests the print.
    if (std::getenv("PELMOR_UPDATE_GOLDEN")) writeFile(golden, text);
    EXPECT_EQ(text, readFile(golden)) << name;
  }
  // Writes the row straight into the table without a save, so the balance is what the caller gives
  // and is not computed.
  void addCash(xb::Table& month, const char* day, const char* summary, int64_t in, int64_t out,
               int64_t balance) {
    addRow(month, {{"SLB01", std::string(day)},
                   {"SLB02", Cp949(summary)},
                   {"SLB03", std::string("NOTE")},
                   {"SLB11", in},
                   {"SLB12", out},
                   {"SLB13", balance}});
  }
};

TEST_F(BookPrintsTest, DepositListBreaksPagesKeepingEightFooterLines) {
  xb::Table book;
  bookfixture::openDepositBook(dir.path(), book);
  for (int i = 1; i <= 7; ++i) {
    addRow(book, {{"SLB01", "2024.05.0" + std::to_string(i)},
                  {"SLB02", Cp949("이자")},
                  {"SLB03", std::string("KB")},
                  {"SLB11", int64_t{1000} * i},
                  {"SLB12", int64_t{0}},
                  {"SLB13", int64_t{1000} * i}});
  }
  book.setOrder(1);
  lastLine("SLPRT#93", 20);
  // The answer to the output dialog is queued before the print starts, because the print does not
  // return until its dialog has been answered.
  ui.then(chooseText(dir / "out.txt"));
  EXPECT_TRUE(books::PrintBankList(dir.path(), book, Cp949("월별 예금현황 ( 2024.05 )")));
  expectGolden("slprt93.txt");
}

TEST_F(BookPrintsTest, LoanListOnTheSamePageKeepsSixFooterLines) {
  xb::Table book;
  XB_ASSERT_OK(SLLENTTableCreate(dir / "SLLENT.DBF"));
  XB_ASSERT_OK(SLLENTTableOpen(book, dir.path()));
  for (int i = 1; i <= 7; ++i) {
    // The remaining debt falls by 500 a row, from 9500 to 6500, so rows that are swapped or
    // dropped show in the golden file.
    addRow(book, {{"SLB01", "2024.05.0" + std::to_string(i)},
                  {"SLB02", std::string("2024.05")},
                  {"SLB03", Cp949("시설자금")},
                  {"SLB11", int64_t{500}},
                  {"SLB12", int64_t{10000} - 500 * i}});
  }
  lastLine("SLPRT#95", 20);
  ui.then(chooseText(dir / "out.txt"));
  EXPECT_TRUE(books::PrintLoanList(dir.path(), book, Cp949("월별 대출현황 ( 2024.05 )")));
  expectGolden("slprt95.txt");
}

TEST_F(BookPrintsTest, SummaryTotalsPrintASummarySplitByAPageOncePerPage) {
  xb::Table month;
  bookfixture::openCashMonth(dir.path(), month);
  // Groups of two, five and one rows. With the last line at 12, the group of five does not fit on
  // the page where it starts.
  const char* summaries[] = {"교통비", "교통비", "식대", "식대", "식대", "식대", "식대", "잡비"};
  int day = 0;
  for (const char* s : summaries)
    addCash(month, ("0" + std::to_string(++day)).c_str(), s, 0, 1000, 0);
  month.setOrder(2);
  lastLine("SLPRT#92", 12);
  ui.then(chooseText(dir / "out.txt"));
  EXPECT_TRUE(books::PrintCashSummary(dir.path(), month, Cp949("해당년월: 2024년 5월")));
  expectGolden("slprt92.txt");
}

TEST_F(BookPrintsTest, CashPeriodWalksMonthsAcrossAYearEndSkippingMissingOnes) {
  xb::Table cash;
  bookfixture::openCashMonth(dir.path(), cash, "202412");
  // One day before the period starts, so this row must stay out, while the next one lies on the
  // first day of the period.
  addCash(cash, "14", "식대", 0, 100, -100);
  addCash(cash, "15", "식대", 0, 200, -300);
  addCash(cash, "31", "입금", 5000, 0, 4700);
  bookfixture::openCashMonth(dir.path(), cash, "202502");
  addCash(cash, "01", "식대", 0, 300, -300);
  // One day after the period ends on 2025.02.10, so this row must stay out although its month is
  // read.
  addCash(cash, "11", "입금", 100, 0, -200);
  // The print gets the table closed and opens the months itself.
  cash.close();
  for (const char* summary : {"", "식대"}) {
    // Removes the text of the pass before, so a print that writes nothing cannot be compared by
    // its old output.
    std::filesystem::remove(dir / "out.txt");
    ui.then(chooseText(dir / "out.txt"));
    EXPECT_TRUE(
        books::PrintCashPeriod(dir.path(), cash, "2024.12.15", "2025.02.10", Cp949(summary)));
    expectGolden(*summary ? "slprt91-summary.txt" : "slprt91.txt");
  }
  // January has no table and the print made none.
  EXPECT_FALSE(std::filesystem::exists(dir / "COIN/DB202501.DBF"));
}

TEST_F(BookPrintsTest, CashPeriodWithoutAnyMonthTableIsToldAndNotPrinted) {
  xb::Table cash;
  bookfixture::openCashMonth(dir.path(), cash, "202405");
  cash.close();
  EXPECT_FALSE(books::PrintCashPeriod(dir.path(), cash, "2023.01.01", "2023.12.31", ""));
  // Asserted, since reading the first text of an empty list below would be out of bounds.
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_EQ(boxes.texts()[0],
            QStringLiteral(
                "해당자료가 하나도 없으므로 보고서인쇄가\r불가능합니다. 범위설정을 다시하세요.!"));
  // The print has to stop before it asks where to print.
  EXPECT_EQ(ui.dialogsShown(), 0);
  // A malformed end still ends the walk.
  EXPECT_FALSE(books::PrintCashPeriod(dir.path(), cash, "2023.01.01", "20", ""));
}

// Each amount of a book print stands under the caption of what it holds:
// the heading text over the amount's places (its mask's width) is that
// caption, so no amount is read as another.
TEST(BookPrintTemplates, EveryAmountIsHeadedByItsCaption) {
  struct Case {
    const char* file;
    // The line numbers count from 0. The width is the number of places the amount takes from its
    // placeholder on.
    size_t headingLine, rowLine, width;
    std::vector<std::pair<std::string, const char*>> captions;
  };
  const Case cases[] = {
      {"SLPRT#91.txt", 5, 6, 11, {{".SLB11", "수입액"}, {".SLB12", "지출액"}, {".SLB13", "잔액"}}},
      {"slprt#93.txt", 5, 7, 11, {{".SLB11", "입금액"}, {".SLB12", "출금액"}, {".SLB13", "잔액"}}},
      {"slprt#95.txt", 5, 7, 11, {{".SLB11", "상환액"}, {".SLB12", "미상환액"}}},
      {"slprt#96.txt",
       5,
       7,
       11,
       {{".SLB11", "일시불"}, {".SLB12", "할부금"}, {".SLB13", "서비스"}, {".SLB14", "납입총액"}}},
      {"SLPRT#44.txt",
       4,
       7,
       14,
       {{".LST17", "공급가액"}, {".LST19", "부 가 세"}, {".LSTALL", "합계금액"}}},
  };
  // A text of blanks ends up empty: the first erase removes it whole, and the second then starts
  // at npos + 1, which is 0.
  const auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  for (const Case& c : cases) {
    std::istringstream in(readFile(std::filesystem::path(BOOKS_TEMPLATE_DIR) / c.file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      // getline splits at the line feed only, so the carriage return of a DOS line end would
      // otherwise stay in the text.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    ASSERT_GT(lines.size(), std::max(c.headingLine, c.rowLine)) << c.file;
    const std::string& heading = lines[c.headingLine];
    const std::string& row = lines[c.rowLine];
    for (const auto& [placeholder, caption] : c.captions) {
      // The offset counts bytes. In code page 949 a Hangul syllable takes two bytes and two print
      // columns, so the same offset in the heading line is the same place on paper.
      const size_t at = row.find(placeholder);
      ASSERT_NE(at, std::string::npos) << c.file << placeholder;
      // A heading that ends before the amount gives an empty text and a plain mismatch. Calling
      // substr with a start beyond the end would throw instead.
      const std::string over = at < heading.size() ? heading.substr(at, c.width) : std::string();
      EXPECT_EQ(trimmed(over), Cp949(caption)) << c.file << " " << placeholder;
    }
  }
}

TEST_F(BookPrintsTest, AMissingTemplateIsToldAndNothingIsPrinted) {
  xb::Table book;
  bookfixture::openDepositBook(dir.path(), book);
  std::filesystem::remove(dir / "sys/slprt#94.txt");
  EXPECT_FALSE(books::PrintBankSummary(dir.path(), book, "T"));
  ASSERT_EQ(boxes.texts().size(), 1);
  // The message must name the file, so that the user knows which template to put back.
  EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("slprt#94.txt")));
  EXPECT_EQ(ui.dialogsShown(), 0);
}

}  // namespace
