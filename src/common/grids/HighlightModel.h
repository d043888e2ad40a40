// A table model with one column drawn on a yellow background: the record
// number of the code-list picker, the sort column of the postcode window.
#pragma once

#include "common/grids/TableModel.h"

class HighlightModel : public TableModel {
  Q_OBJECT
 public:
  using TableModel::TableModel;

  // The column drawn yellow; -1 for none.
  void setHighlightedColumn(int column);
  int highlightedColumn() const { return highlighted_; }

  QVariant data(const QModelIndex& index, int role) const override;

 private:
  int highlighted_ = -1;
};
