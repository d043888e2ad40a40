// TFormSGSort, the invoice customers' order dialog "정렬순서": the books'
// order dialog with "1.관리번호순" (tag ASDOC01) and "2.상호순" (ASDOC03),
// its position kept under "SGSort".
#pragma once

#include "books/books/uBookSort.h"

BookSortForm sgSortForm();

class TFormSGSort : public TFormBookSort {
  Q_OBJECT
 public:
  // `customers` (the register's cursor) outlives the dialog.
  explicit TFormSGSort(xb::Table& customers, QWidget* parent = nullptr);
};
