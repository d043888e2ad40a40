// TFormCorpSort "정렬순서": switches a partner-shop cursor between its
// eight orders. A click selects the order at once; the keys "1" to "8"
// select and close, "9" and "A" to "E" select the last order and close.
// The order stays changed after the dialog closes.
#pragma once

#include "common/OrderDialog.h"

class TFormCorpSort : public OrderDialog {
  Q_OBJECT
 public:
  // `shopTable` is the opener's open SLC cursor; it outlives the dialog.
  explicit TFormCorpSort(xb::Table& shopTable, QWidget* parent = nullptr);
};
