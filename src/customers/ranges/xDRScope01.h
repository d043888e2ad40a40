// TxDRScope01 and its window TFormDRScope01, "범위설정": the registration
// dates a customer list narrows to, a day, a month or a period.
#pragma once

#include <string>

#include "customers/ranges/RangeDialog.h"
#include "customers/ranges/RangeKindBox.h"
#include "customers/registers/RegisterView.h"

class TFormDRScope01 : public RangeDialog {
  Q_OBJECT
 public:
  explicit TFormDRScope01(AppContext& context, QWidget* parent = nullptr);

  RangeKindBox* range() const { return range_; }

 private:
  RangeKindBox* range_;
};

class TxDRScope01 : public RangeChoice, public RangeLauncher {
 public:
  using RangeLauncher::RangeLauncher;
  // Shows the window modally; on OK fills the results and answers true, on
  // Cancel answers false and leaves them.
  bool Execute(QWidget* owner = nullptr);
};
