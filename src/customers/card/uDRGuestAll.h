// TFormDRGuestAll, "고객자료관리 - 전체자료보기": every customer in a grid over
// the card's own cursors, so the row chosen here is the card's row when the
// list closes. Deletes customers with their closed trips, searches and
// sorts. The card opens it only after the administrator password.
#pragma once

#include <QDialog>
#include <cstdint>

class AppContext;
class HighlightModel;
class QLabel;
class QTableView;
struct CardTables;

class TFormDRGuestAll : public QDialog {
  Q_OBJECT
 public:
  // `tables` are the card's open cursors; they outlive the window.
  TFormDRGuestAll(AppContext& context, CardTables& tables, QWidget* parent = nullptr);

  // F4: after the question, deletes the current customer with its trips.
  // Without a current row nothing happens.
  void DeleteCustomer();
  void SearchCustomer();  // F5
  void SortCustomers();   // F6
  // F9: cards of the current customer or, as the operator chooses, of all.
  void PrintCards();
  // The grid's current row (0 for none), and moving to a row.
  uint32_t currentRecNo() const;
  void selectRecNo(uint32_t recNo);
  int highlightedColumn() const;
  QString positionText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh(uint32_t keepRecNo);
  void drawPosition();

  AppContext& context_;
  CardTables& tables_;
  HighlightModel* model_;
  QTableView* DBGridDRM;
  QLabel* StaticTextRec;
};
