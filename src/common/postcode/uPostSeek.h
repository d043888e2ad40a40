// TFormPostSeek: finds a row of the postcode directory by postcode or by a
// piece of its address for the directory window, which then goes there.
#pragma once

#include <QDialog>
#include <cstdint>

#include "common/WindowForwards.h"

namespace xb {
class Table;
}

class TFormPostSeek : public QDialog {
  Q_OBJECT
 public:
  // `seekTable` is the directory window's open table; it outlives the
  // window. The search changes its order and filter; closing clears the
  // filter (the opener restores the order).
  explicit TFormPostSeek(xb::Table& seekTable, QWidget* parent = nullptr);

  uint32_t FoundRecNo = 0;  // out: the chosen row after OK

  // Enter in the search text (searchPostcodes on the typed text).
  void SearchTyped();
  // F12, Enter in the grid, double click: chooses the current row; with no
  // row it does nothing.
  void ChooseRow();

  TxEdit* searchEdit() const { return search_; }
  QTableView* grid() const { return grid_; }

 protected:
  void done(int result) override;

 private:
  bool handleKey(QObject* watched, int key);

  xb::Table& table_;
  TxEdit* search_;
  TableModel* model_;
  QTableView* grid_;
};
