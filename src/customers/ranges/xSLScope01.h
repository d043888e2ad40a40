// TxSLScope01 and its window TFormSLScope01, "범위설정": the period of a
// printed ledger statement, a day, a month, a period or everything.
#pragma once

#include <string>

#include "customers/ledger/LedgerStatement.h"
#include "customers/ranges/RangeDialog.h"

class RangeKindBox;

class TFormSLScope01 : public RangeDialog {
  Q_OBJECT
 public:
  explicit TFormSLScope01(AppContext& context, QWidget* parent = nullptr);

  StatementKind kind() const;
  std::string from() const;
  std::string to() const;
  void choose(StatementKind kind);

 private:
  RangeKindBox* range_;
};

class TxSLScope01 : public RangeLauncher {
 public:
  using RangeLauncher::RangeLauncher;
  // Shows the window modally; on OK fills the results and answers true.
  bool Execute(QWidget* owner = nullptr);

  StatementKind Kind = StatementKind::Day;
  std::string From;
  std::string To;
};
