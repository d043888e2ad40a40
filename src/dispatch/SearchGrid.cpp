// The search dialogs' match list.
#include "dispatch/SearchGrid.h"

#include <QHeaderView>
#include <QTableView>

#include "common/TableModel.h"

// Builds the read-only match list and moves its selection for keys typed elsewhere in the dialog.
QTableView* searchGrid(TableModel* model) {
  auto* grid = new QTableView;
  grid->setModel(model);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  model->applyColumnWidths(*grid);
  return grid;
}

void stepSearchGrid(QTableView* grid, int delta) {
  // Without a current row this starts from -1, so a delta of 1 selects row 0 and a delta of -1
  // does nothing.
  const int row = grid->currentIndex().row() + delta;
  if (row >= 0 && row < grid->model()->rowCount()) grid->selectRow(row);
  grid->setFocus();
}
