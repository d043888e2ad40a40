// A table model with a column (or two) drawn on a yellow background: the
// record number of the code-list picker, the sort column of the postcode
// window, the times of a driver's trips.
#pragma once

#include "common/grids/TableModel.h"

class HighlightModel : public TableModel {
  Q_OBJECT
 public:
  using TableModel::TableModel;

  // The column drawn yellow; -1 for none. `also` is drawn yellow beside it.
  void setHighlightedColumn(int column, int also = -1);
  int highlightedColumn() const { return highlighted_; }

  QVariant data(const QModelIndex& index, int role) const override;

 private:
  int highlighted_ = -1;
  int also_ = -1;
};
