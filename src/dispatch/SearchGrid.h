// The match list of the desk's search dialogs: a read-only grid of whole
// rows over a table model, which the arrow keys of the dialog's edits step.
#pragma once

class QTableView;
class TableModel;

// A grid on `model` (rows selected whole, one at a time, no editing, no row
// numbers, the model's column widths). The caller adds it to a layout,
// which then owns it.
QTableView* searchGrid(TableModel* model);

// Moves the grid's current row by `delta` when that row exists and gives
// the grid the focus (Up and Down typed outside it).
void stepSearchGrid(QTableView* grid, int delta);
