// TFormDRSSort, "정렬순서": sets the index order of the caller's statistics
// cursor, the n-th choice the n-th order of DRS.NSX. The labels of choices
// 6 to 9 name the orders they really select (total points, last trip, trip
// count, trip amount).
#pragma once

#include "common/OrderDialog.h"

class TFormDRSSort : public OrderDialog {
  Q_OBJECT
 public:
  // `statsTable` is the caller's open DRS cursor; it outlives the dialog.
  explicit TFormDRSSort(xb::Table& statsTable, QWidget* parent = nullptr);
};
