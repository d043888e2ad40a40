// The customer card and the cash ledger statement printed end to end into a
// text file through the print dialog, compared line by line.
#include <gtest/gtest.h>

#include <fstream>

#include "CardFixture.h"
#include "PrintFixtures.h"
#include "customers/uDRPrtA0.h"
#include "customers/uSLPrt06.h"
#include "data/LedgerTables.h"
#include "platform/table/Table.h"

using namespace cardtest;

namespace {

// A data folder of the card's tables that is also the program and working
// folder, with the operator choosing text output into out.txt.
class PrintToText : public ::testing::Test {
 protected:
  CardFolder f;
  ProgramFolderOverride home{f.dir.path()};
  WorkingFolder working{f.dir.path()};
  ScriptedMessageBoxes boxes;
  ScriptedPrintUi ui;
  PrinterCatalogOverride printers{std::make_unique<NoPrinterCatalog>()};

  void SetUp() override { ui.then(chooseText(f.dir / "out.txt")); }

  void writeTemplate(const char* name, const std::vector<std::string>& lines) {
    std::filesystem::create_directories(f.dir / "sys");
    std::ofstream out(f.dir / "sys" / name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }

  // The text file's lines, blanks at their ends kept.
  std::vector<std::string> printed() {
    const std::string text = readFile(f.dir / "out.txt");
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "the last line lacks its CR LF";
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  // The one message is the text file's, naming it: no failure was told.
  void expectToldOnlyTheTextFile() {
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("out.txt")))
        << boxes.texts()[0].toStdString();
  }
};

TEST_F(PrintToText, CustomerCardWithATwoLineMemo) {
  std::vector<std::string> layout;
  for (int i = 1; i <= 43; ++i) layout.push_back("L" + std::to_string(i));
  layout[0] = "No .SLM05";
  layout[1] = cp("이름 .SLM01");
  layout[2] = "Trips .DRS07";
  layout[36] = "M .MEMO";
  writeTemplate("DRPRT#A0.txt", layout);
  addRow(f.tables.drm,
         {{"SLM05", key(7)}, {"SLM01", cp("홍길동")}, {"SLM88", cp("첫 줄\r\n둘째 줄")}});
  addStats(f.tables.drs, 7, 1234);
  ASSERT_TRUE(f.tables.drm.goTop().isOk());

  TDRPrtA0(f.tables).PrintCustomerCard(QStringLiteral("고객카드"));

  std::vector<std::string> expected = {"No 7      ", cp("이름 홍길동     "), "Trips 1,234  "};
  for (int i = 4; i <= 29; ++i) expected.push_back("L" + std::to_string(i));
  // No referrals and no trips: the memo follows the template's memo heading.
  for (const char* line : {"L34", "M 첫 줄 ", "M 둘째 줄 ", "L42", "L43"})
    expected.push_back(cp(line));
  EXPECT_EQ(printed(), expected);
  expectToldOnlyTheTextFile();
}

TEST_F(PrintToText, LedgerStatementWithItsBalance) {
  ASSERT_TRUE(SLLSTTableCreate(f.dir / "SLLST.DBF").isOk());
  xb::Table ledger;
  ASSERT_TRUE(SLLSTTableOpen(ledger, f.dir.path()).isOk());
  writeTemplate("slprt#06.txt",
                {"CASH LEDGER  page.PG", "", "", "[.TITLE                        ]",
                 "No   Date          Price    Payment    Balance",
                 "----------------------------------------------", "  -",
                 ".SEQ  .LST02         .LST04          .LST06          .LST07          ",
                 "Total               .SUM04          .SUM06          .SUM07          ",
                 "==============================================",
                 "Page                .SUM04          .SUM06          ", "end of page"});
  const std::string owner = "         7M";
  addRow(
      ledger,
      {{"SLLST01", owner}, {"SLLST02", "2024.05.01"}, {"SLLST04", "20000"}, {"SLLST07", "20000"}});
  addRow(
      ledger,
      {{"SLLST01", owner}, {"SLLST02", "2024.05.03"}, {"SLLST06", "15000"}, {"SLLST07", "5000"}});
  addRow(ledger, {{"SLLST01", owner},
                  {"SLLST02", "2024.05.09"},
                  {"SLLST04", "1234567"},
                  {"SLLST07", "1239567"}});
  ASSERT_TRUE(ledger.goTop().isOk());

  TSLPrt06(ledger, f.dir.path()).PrintLedgerStatement(QStringLiteral("거래내역서 ( 홍길동 )"));

  const std::vector<std::string> expected = {
      "CASH LEDGER  page  1 ", "", "",
      // The title is centred over the whole line, covering its closing bracket.
      cp("[     거래내역서 ( 홍길동 )       "), "No   Date          Price    Payment    Balance",
      "----------------------------------------------",
      "  1   2024.05.01            20,000               0          20,000   ", "  -",
      "  2   2024.05.03                 0          15,000           5,000   ", "  -",
      "  3   2024.05.09         1,234,567               0       1,239,567   ",
      "Total                   1,254,567          15,000       1,264,567   ",
      "==============================================",
      "Page                    1,254,567          15,000   ", "end of page"};
  EXPECT_EQ(printed(), expected);
  expectToldOnlyTheTextFile();
}

}  // namespace
