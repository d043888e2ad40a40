// The invoice customers' order dialog.
#include "books/invoices/uSGSort.h"

// Feeds fixed captions and a position to TFormBookSort, then replaces the object name that
// constructor set.
BookSortForm sgSortForm() { return {"SGSort", 300, 450, {"1.관리번호순", "2.상호순"}}; }

TFormSGSort::TFormSGSort(xb::Table& customers, QWidget* parent)
    : TFormBookSort(customers, sgSortForm(), parent) {
  setObjectName(QStringLiteral("FormSGSort"));
}
