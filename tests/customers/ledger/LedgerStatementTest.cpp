// The statement's title and filter per period kind, checked on a ledger,
// and its filled entry and sum lines.
#include <gtest/gtest.h>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "customers/ledger/LedgerStatement.h"
#include "data/tables/LedgerTables.h"
#include "platform/table/Table.h"

namespace {

// Two checks of the statement. The first builds the scope for each period kind, runs its filter
// over a small ledger table on disk and counts the matching rows. The second compares filled entry
// and sum lines with exact text, blanks included, and needs no table.
const std::string kStatementOwner = "         7M";

TEST(LedgerStatement, EachPeriodTitlesAndFiltersTheOwnersEntries) {
  TempDir dir;
  XB_ASSERT_OK(SLLSTTableCreate(dir / "SLLST.DBF"));
  xb::Table t;
  XB_ASSERT_OK(SLLSTTableOpen(t, dir.path()));
  for (const char* date : {"2024.04.30", "2024.05.01", "2024.05.20", "2024.06.01"})
    addRow(t, {{"SLLST01", kStatementOwner}, {"SLLST02", date}});
  // This row shares its date with one of the four above, so a filter that dropped the owner would
  // count 2 rows for the day and 5 for all dates, not 1 and 4.
  addRow(t, {{"SLLST01", "         8M"}, {"SLLST02", "2024.05.01"}});
  const struct {
    StatementKind kind;
    std::string from, to, title;
    uint32_t rows;
  } cases[] = {
      {StatementKind::Day, "2024.05.01", "", cp("거래내역서 ( 홍길동, 일별:2024.05.01 )"), 1},
      {StatementKind::Month, "2024.05", "", cp("거래내역서 ( 홍길동, 월별:2024.05 )"), 2},
      {StatementKind::Period, "2024.04.30", "2024.05.20",
       cp("거래내역서 ( 홍길동, 기간별:2024.04.30 ~ 2024.05.20 )"), 3},
      {StatementKind::All, "", "", cp("거래내역서 ( 홍길동 )"), 4},
      {StatementKind::Day, "\" .or. .t. .or. \"", "", "", 0},  // a quote stays text
  };
  for (const auto& c : cases) {
    const StatementScope s = statementScope(kStatementOwner, cp("홍길동 "), c.kind, c.from, c.to);
    // An empty title marks the case whose title is not compared; there only the count of 0
    // matters.
    if (!c.title.empty()) {
      EXPECT_EQ(s.title, c.title);
    }
    uint32_t rows = 0;
    XB_ASSERT_OK(t.countWhere(s.filter, &rows));
    EXPECT_EQ(rows, c.rows) << s.filter;
  }
}

TEST(LedgerStatement, EntryAndSumLines) {
  StatementSums entry{20000, 15000, 5000, 15000};
  // Each placeholder stands in a field of blanks as wide as its value.
  EXPECT_EQ(statementEntryLine(".SEQ  .LST02          .LST04", 7, "2024.05.01", "x", entry),
            "  7   2024.05.01             20,000 ");
  StatementSums sums{1234567890, 0, 0, -5};
  // The second field starts at column 20, where .SUM07 stands, and is 13 wide, so -5 ends up in
  // columns 31 and 32, counted from 0.
  EXPECT_EQ(statementSumLine(".SUM04              .SUM07", sums),
            "1,234,567,890" + std::string(7 + 11, ' ') + "-5 ");  // "-5" right-aligned in 13
}

}  // namespace
