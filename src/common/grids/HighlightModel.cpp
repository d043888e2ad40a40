// The yellow column of a grid; see HighlightModel.h.
#include "common/grids/HighlightModel.h"

#include <QColor>

void HighlightModel::setHighlightedColumn(int column) {
  highlighted_ = column;
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QVariant HighlightModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::BackgroundRole && index.column() == highlighted_) return QColor(Qt::yellow);
  return TableModel::data(index, role);
}
