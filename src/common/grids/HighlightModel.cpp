// The yellow column of a grid; see HighlightModel.h.
#include "common/grids/HighlightModel.h"

#include <QColor>

// Clearing the column drops `also` too. The signal spans the whole grid because the column
// highlighted before must repaint as well; without rows there is no cell to name.
void HighlightModel::setHighlightedColumn(int column, int also) {
  highlighted_ = column;
  also_ = column >= 0 ? also : -1;
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QVariant HighlightModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::BackgroundRole && index.column() >= 0 &&
      (index.column() == highlighted_ || index.column() == also_))
    return QColor(Qt::yellow);
  return TableModel::data(index, role);
}
