// The read-only, whole-row grid every list window of the code lists and
// the postcode directory shows over its table model.
#pragma once

class QTableView;
class TableModel;

// A new grid over `model` (refreshed by the caller): read-only, one row
// selected at a time, no row headers, the model's column widths; its
// current row stays in sight when the grid is resized.
QTableView* makeRowGrid(TableModel* model);
