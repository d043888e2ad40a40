// The printed statement of a cash ledger: the period the operator chose
// (day, month, period or all) as the statement's title and filter, and the
// filled lines of template slprt#06.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class StatementKind { Day = 1, Month = 2, Period = 3, All = 4 };

struct StatementScope {
  std::string title;   // CP949
  std::string filter;  // xBase condition on SLLST
};

// "거래내역서 ( <name>, 일별:<from> )" and the owner's filter narrowed to the
// period; dates enter the filter only as quoted literals.
StatementScope statementScope(const std::string& ownerKey, const std::string& ownerName,
                              StatementKind kind, const std::string& from, const std::string& to);

// The running sums of a statement: price, on account, payment, balance.
struct StatementSums {
  int64_t price = 0, onAccount = 0, payment = 0, balance = 0;
};

// A template line filled with an entry (".SEQ", ".LST02" ...) or with the
// sums (".SUM04" ...); amounts through the mask "9,999,999,999".
std::string statementEntryLine(const std::string& line, int seq, const std::string& date,
                               const std::string& description, const StatementSums& entry);
std::string statementSumLine(const std::string& line, const StatementSums& sums);
