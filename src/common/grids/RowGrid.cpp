// The whole-row grid; see RowGrid.h.
#include "common/grids/RowGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include "common/grids/TableModel.h"

namespace {

// Keeps the current row in sight when the grid's visible area changes: a
// window that selects its row before its layout has sized the grid would
// otherwise show the first rows while F2, F7 and Enter act on one below.
class CurrentRowInView : public QObject {
 public:
  explicit CurrentRowInView(QTableView* grid) : QObject(grid), grid_(grid) {
    grid->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize && grid_->currentIndex().isValid())
      grid_->scrollTo(grid_->currentIndex());
    return false;
  }

 private:
  QTableView* grid_;
};

}  // namespace

QTableView* makeRowGrid(TableModel* model) {
  auto* grid = new QTableView;
  grid->setModel(model);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  model->applyColumnWidths(*grid);
  new CurrentRowInView(grid);
  return grid;
}

void stepRowGrid(QTableView* grid, int delta) {
  const int row = grid->currentIndex().row() + delta;
  if (grid->model() && row >= 0 && row < grid->model()->rowCount()) grid->selectRow(row);
  grid->setFocus();
}
