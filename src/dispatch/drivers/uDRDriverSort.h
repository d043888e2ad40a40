// TFormDRDriverSort "정렬순서": switches the register's driver cursor
// between number, registration date and name order. A click selects at
// once; "1".."9" and "A".."E" select by position (past the third: the
// third) and close; F12 or Enter closes.
#pragma once

#include "common/OrderDialog.h"

class TFormDRDriverSort : public OrderDialog {
  Q_OBJECT
 public:
  // `drivers` is the register's open DRN cursor; it outlives the dialog.
  explicit TFormDRDriverSort(xb::Table& drivers, QWidget* parent = nullptr);
};
