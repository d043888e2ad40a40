// TxDRScope36 and its window TFormDRScope36, "범위설정": the trip dates the
// dormant customer list recounts, from the month's first day to today.
#pragma once

#include <string>

#include "customers/ranges/RangeDialog.h"

class TxEdit;

class TFormDRScope36 : public RangeDialog {
  Q_OBJECT
 public:
  explicit TFormDRScope36(AppContext& context, QWidget* parent = nullptr);

  TxEdit* firstField() const { return first_; }
  TxEdit* lastField() const { return last_; }

 private:
  TxEdit* first_;
  TxEdit* last_;
};

class TxDRScope36 : public RangeLauncher {
 public:
  using RangeLauncher::RangeLauncher;
  // Shows the window modally; on OK fills the range and answers true.
  bool Execute(QWidget* owner = nullptr);

  std::string First;  // "YYYY.MM.DD"
  std::string Last;
};
