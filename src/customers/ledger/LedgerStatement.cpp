// The ledger statement's scope and lines.
#include "customers/ledger/LedgerStatement.h"

#include <cstdio>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "print/ReportTemplate.h"

namespace {

// Turns the chosen period into a readable title and an xBase condition, and fills template lines
// with an entry's amounts or with the sums. The scope comes first, because the table is filtered
// by it; the two line functions are then called while the report prints. Nothing is kept between
// calls.
std::string amount(int64_t value) { return MaskFormat(std::to_string(value), "9,999,999,999"); }

}  // namespace

StatementScope statementScope(const std::string& ownerKey, const std::string& ownerName,
                              StatementKind kind, const std::string& from, const std::string& to) {
  StatementScope s;
  // Leaves the parenthesis open: each case below appends its period and the closing one.
  s.title = cp949::fromUtf8Lossy("거래내역서 ( ") + TrimStr(ownerName);
  s.filter = "( SLLST01 = " + xb::quoteLiteral(ownerKey) + " )";
  switch (kind) {
    case StatementKind::Day:
      s.title += cp949::fromUtf8Lossy(", 일별:") + from + " )";
      s.filter += " .and. ( SLLST02 = " + xb::quoteLiteral(from) + " )";
      break;
    case StatementKind::Month:
      s.title += cp949::fromUtf8Lossy(", 월별:") + from + " )";
      // The first seven characters of a stored date are its year and month, so `from` must come as
      // 2024.03 to match 2024.03.15.
      s.filter += " .and. ( substr(SLLST02,1,7) = " + xb::quoteLiteral(from) + " )";
      break;
    case StatementKind::Period:
      s.title += cp949::fromUtf8Lossy(", 기간별:") + from + " ~ " + to + " )";
      // Both ends are included. Comparing as text gives date order because the dates have a fixed
      // width with the year first: 2024.02.28 sorts before 2024.03.01.
      s.filter += " .and. ( SLLST02 >= " + xb::quoteLiteral(from) +
                  " .and. SLLST02 <= " + xb::quoteLiteral(to) + " )";
      break;
    case StatementKind::All:
      s.title += " )";
      break;
  }
  return s;
}

std::string statementEntryLine(const std::string& line, int seq, const std::string& date,
                               const std::string& description, const StatementSums& entry) {
  // Sixteen bytes hold any 32-bit int; from 1000 on the number grows wider than its three columns.
  char number[16];
  std::snprintf(number, sizeof number, "%3d", seq);
  return FillTemplateLine(line, {{".SEQ", number},
                                 {".LST02", date},
                                 {".LST03", description},
                                 {".LST04", amount(entry.price)},
                                 {".LST05", amount(entry.onAccount)},
                                 {".LST06", amount(entry.payment)},
                                 {".LST07", amount(entry.balance)}});
}

std::string statementSumLine(const std::string& line, const StatementSums& sums) {
  return FillTemplateLine(line, {{".SUM04", amount(sums.price)},
                                 {".SUM05", amount(sums.onAccount)},
                                 {".SUM06", amount(sums.payment)},
                                 {".SUM07", amount(sums.balance)}});
}
