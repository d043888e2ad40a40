// The read-only, whole-row grid every list window of the code lists, the
// postcode directory and the search dialogs' match lists show over their
// table model.
#pragma once

class QTableView;
class TableModel;

// A new grid over `model` (refreshed by the caller): read-only, one row
// selected at a time, no row headers, the model's column widths; its
// current row stays in sight when the grid is resized.
QTableView* makeRowGrid(TableModel* model);

// Moves the grid's current row by `delta` when that row exists and gives
// the grid the focus (Up and Down typed outside it).
void stepRowGrid(QTableView* grid, int delta);
