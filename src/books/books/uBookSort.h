// TFormBookSort, the order dialog "정렬순서" of the four books: the
// registers' order dialog, kept on top, whose typed keys "1" to "E" pick (as
// orderKeyItem says) and close. The row stays where it was.
#pragma once

#include <vector>

#include "common/OrderDialog.h"
#include "platform/table/Table.h"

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

class TFormBookSort : public OrderDialog {
  Q_OBJECT
 public:
  // `book` (the window's cursor) outlives the dialog.
  TFormBookSort(xb::Table& book, const BookSortForm& form, QWidget* parent = nullptr);

 protected:
  // A typed key from "1" to "E" closes the dialog even where it picks no
  // item; the other keys act as in every order dialog.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int items_;
};
