// TSLPrt06, the cash ledger statement: the entries the caller's filter
// leaves, one line each with their running number, under a page header,
// with the sums in every page footer and the totals on the last page
// (template slprt#06). Lines are filled by LedgerStatement.
#pragma once

#include <QString>
#include <filesystem>

namespace xb {
class Table;
}

class TSLPrt06 {
 public:
  // `ledger` is the caller's SLLST cursor, filtered by the caller.
  TSLPrt06(xb::Table& ledger, std::filesystem::path dataFolder)
      : ledger_(ledger), dataFolder_(std::move(dataFolder)) {}

  // Loads the template (a missing one is told and nothing is printed), then
  // runs the print dialog; the operator chooses the first or the current
  // entry to start from.
  void PrintLedgerStatement(const QString& title);

 private:
  xb::Table& ledger_;
  std::filesystem::path dataFolder_;
};
