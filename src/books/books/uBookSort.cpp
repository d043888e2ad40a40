// The books' order dialog.
#include "books/books/uBookSort.h"

#include <QKeyEvent>

#include "books/books/BookFind.h"

// Adapts the shared OrderDialog to the four books: each form function lists the orders of one
// book, and their sequence matters because the position selects the order. The class itself
// handles only the typed choice keys and passes the others to the base dialog.
BookSortForm coinSortForm() { return {"CoinSort", 300, 450, {"적요일자순", "적요순"}}; }

BookSortForm bankSortForm() {
  return {"BankSort", 280, 450, {"1.적요일자순", "2.적요순", "3.거래은행순"}};
}

BookSortForm lentSortForm() { return {"LentSort", 350, 420, {"적요일자순", "거래은행순"}}; }

BookSortForm cardSortForm() { return {"CardSort", 300, 450, {"1.적요일자순", "2.거래카드순"}}; }

namespace {

OrderDialogForm orderForm(const BookSortForm& form) {
  return {"FormBookSort",
          form.positionKey,
          form.top,
          form.left,
          form.items,
          int(form.items.size()),  // one column
          false,
          false,
          [](int) { return -1; }};  // the typed keys are read as text below
}

}  // namespace

TFormBookSort::TFormBookSort(xb::Table& book, const BookSortForm& form, QWidget* parent)
    : OrderDialog(book, orderForm(form), parent), items_(int(form.items.size())) {}

void TFormBookSort::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text().toUpper();
  // Letters count in either case. Text that is not exactly one character becomes 0.
  const char key = typed.size() == 1 ? typed.at(0).toLatin1() : 0;
  if (!books::orderKeyCloses(key)) {
    OrderDialog::keyPressEvent(event);
    return;
  }
  // The order is set before the dialog closes; a negative item closes it with the order unchanged.
  if (const int item = books::orderKeyItem(key, items_); item >= 0) ChooseItem(item);
  accept();
}
