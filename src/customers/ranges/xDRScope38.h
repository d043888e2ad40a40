// TxDRScope38 and its window TFormDRScope38, "범위설정": the day, month or
// period the top-customer list recounts, with the minimum total and the
// minimum number of trips a listed customer reaches.
#pragma once

#include <cstdint>
#include <string>

#include "customers/ranges/RangeDialog.h"
#include "customers/ranges/RangeKindBox.h"
#include "customers/registers/RegisterView.h"

class TxEdit;

class TFormDRScope38 : public RangeDialog {
  Q_OBJECT
 public:
  explicit TFormDRScope38(AppContext& context, QWidget* parent = nullptr);

  RangeKindBox* range() const { return range_; }
  TxEdit* amountField() const { return amount_; }
  TxEdit* countField() const { return count_; }

 private:
  RangeKindBox* range_;
  TxEdit* amount_;
  TxEdit* count_;
};

class TxDRScope38 : public RangeChoice, public RangeLauncher {
 public:
  using RangeLauncher::RangeLauncher;
  // Shows the window modally; on OK fills the results and answers true.
  bool Execute(QWidget* owner = nullptr);

  int64_t Amount = 0;  // the fields' digits; 0 when none
  int64_t Count = 0;
};
