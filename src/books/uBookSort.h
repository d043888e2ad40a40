// TFormBookSort, the order dialog "정렬순서" of the four books: a click sets
// the book's order at once; "1" to "E" typed pick (as orderKeyItem says)
// and close; F12 and OK close. The row stays where it was.
#pragma once

#include <QDialog>
#include <vector>

#include "platform/table/Table.h"

class QButtonGroup;

// What tells the four order dialogs apart.
struct BookSortForm {
  const char* positionKey;  // e.g. "CoinSort"
  int top, left;
  std::vector<const char*> items;  // item n sets order n + 1
};

BookSortForm coinSortForm();
BookSortForm bankSortForm();
BookSortForm lentSortForm();
BookSortForm cardSortForm();

class TFormBookSort : public QDialog {
  Q_OBJECT
 public:
  // `book` (the window's cursor) outlives the dialog.
  TFormBookSort(xb::Table& book, BookSortForm form, QWidget* parent = nullptr);

  // Sets order `item` + 1 and checks its button (0-based).
  void ChooseItem(int item);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  xb::Table& book_;
  BookSortForm form_;
  QButtonGroup* RadioGroupSort;
};
