// TFormMasterSeek, the limit pickers of the books: "은행찾기" over the bank
// master SLG, "대출찾기" over the loans SLL, "카드찾기" over the cards SLD,
// each on the master cursor the book window opened. Enter, a double click
// or OK (F12) closes with OK and the cursor on the picked row (whose name
// the caller reads as stored); Esc or cancel closes with nothing picked.
#pragma once

#include <QDialog>
#include <vector>

#include "common/grids/TableModel.h"
#include "platform/table/Table.h"

class QTableView;

// What tells the three pickers apart.
struct MasterSeekForm {
  const char* title;
  const char* positionKey;
  int top, left;
  std::vector<TableColumn> columns;
};

// The grid columns of every field of the bank and loan masters, shared by
// the pickers and the master windows.
std::vector<TableColumn> bankMasterColumns();
std::vector<TableColumn> lentMasterColumns();

MasterSeekForm bankSeekForm();
MasterSeekForm lentSeekForm();
MasterSeekForm cardSeekForm();

class TFormMasterSeek : public QDialog {
  Q_OBJECT
 public:
  // `master` (open) outlives the dialog.
  TFormMasterSeek(xb::Table& master, MasterSeekForm form, QWidget* parent = nullptr);

  // OK: puts the cursor on the grid's row and closes; nothing with no row.
  void Pick();

  QTableView* grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  xb::Table& master_;
  MasterSeekForm form_;
  TableModel* model_;
  QTableView* grid_;
};

// Runs `form`'s picker on `master`; true with the cursor on the picked row.
bool pickMasterRow(xb::Table& master, const MasterSeekForm& form, QWidget* owner);
