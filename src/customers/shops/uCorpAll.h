// TFormCorpAll "전체보기": every shop in a grid over the partner-shop card's
// own cursor, so the row chosen here is the card's row when the list
// closes. The column of the current order is yellow. F4 deletes (with the
// change log), F5 searches, F6 sorts, F9 prints cards; a double click or
// Esc closes.
#pragma once

#include <QDialog>

class AppContext;
class HighlightModel;
class QLabel;
class QTableView;
struct ShopTables;

class TFormCorpAll : public QDialog {
  Q_OBJECT
 public:
  // `tables` are the card's open cursors; they outlive the dialog.
  TFormCorpAll(AppContext& context, ShopTables& tables, QWidget* parent = nullptr);

  void DeleteShop();  // F4
  void SearchShop();  // F5
  void SortShops();   // F6
  void PrintShops();  // F9
  QTableView* grid() const { return DBGrid1; }
  QString positionText() const;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  // Reads the rows again, marks the order's column and stands on the
  // cursor's row.
  void refreshList();
  // The cursor goes to the grid's current row; the label follows.
  void followGrid();

  AppContext& context_;
  ShopTables& tables_;
  HighlightModel* model_;
  QTableView* DBGrid1;
  QLabel* StaticTextRec;
  uint32_t count_ = 0;
};
