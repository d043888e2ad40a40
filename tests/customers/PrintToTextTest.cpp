// The customer card and the cash ledger statement printed end to end into a
// text file through the print dialog, compared line by line.
#include <gtest/gtest.h>

#include "PrintToText.h"
#include "customers/card/uDRPrtA0.h"
#include "customers/ledger/uSLPrt06.h"
#include "data/tables/LedgerTables.h"
#include "platform/table/Table.h"

using namespace cardtest;

namespace {

// Runs the card print and the ledger statement from their print call, through the scripted dialog,
// to the finished out.txt. Each test writes its own template into the folder's sys, fills the
// table, puts it on its first row and prints; printed() then splits the file into lines for an
// exact comparison, trailing blanks included. The fixture's SetUp has already queued the choice of
// text output, so no test touches the dialog itself.
TEST_F(PrintToText, CustomerCardWithATwoLineMemo) {
  std::vector<std::string> layout;
  for (int i = 1; i <= 43; ++i) layout.push_back("L" + std::to_string(i));
  layout[0] = "No .SLM05";
  layout[1] = cp("이름 .SLM01");
  layout[2] = "Trips .DRS07";
  layout[36] = "M .MEMO";
  writeTemplate("DRPRT#A0.txt", layout);
  // The CR LF inside SLM88 splits the memo in two, so the single .MEMO line of the template is
  // printed twice.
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
  // The "  -" line stands before the row line in the template but is printed only between rows:
  // three rows give two separators.
  writeTemplate("slprt#06.txt",
                {"CASH LEDGER  page.PG", "", "", "[.TITLE                        ]",
                 "No   Date          Price    Payment    Balance",
                 "----------------------------------------------", "  -",
                 ".SEQ  .LST02         .LST04          .LST06          .LST07          ",
                 "Total               .SUM04          .SUM06          .SUM07          ",
                 "==============================================",
                 "Page                .SUM04          .SUM06          ", "end of page"});
  // The number right-aligned in ten places, followed by M; all three rows share it.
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

  // The totals add up each column over the rows. For payments that is 15,000; for balances it is
  // 20,000 + 5,000 + 1,239,567 = 1,264,567, not the last row's balance.
  const std::vector<std::string> expected = {
      "CASH LEDGER  page  1 ", "", "",
      // The title is centred over the whole line; its closing bracket stays.
      cp("[     거래내역서 ( 홍길동 )    ]"), "No   Date          Price    Payment    Balance",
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
