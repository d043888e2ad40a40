// The whole-row grid; see RowGrid.h.
#include "common/RowGrid.h"

#include <QHeaderView>
#include <QTableView>

#include "common/TableModel.h"

// Builds a grid that has no parent yet, so the caller must place or own it.
QTableView* makeRowGrid(TableModel* model) {
  auto* grid = new QTableView;
  grid->setModel(model);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  // Follows setModel, which gives the header its columns.
  model->applyColumnWidths(*grid);
  return grid;
}
