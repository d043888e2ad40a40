// The invoice customers' find dialog.
#include "books/invoices/uSGFound.h"

// The three fields stand twice in the same order, once with their captions and once alone; a
// change to one list needs the same change in the other.
BookFindForm sgFoundForm() {
  return {"SGFound",
          250,
          320,
          {{"1.관리번호", "ASDOC01"}, {"2.작성일자", "ASDOC02"}, {"3.상호", "ASDOC03"}},
          {"ASDOC01", "ASDOC02", "ASDOC03"},
          true};
}

TFormSGFound::TFormSGFound(xb::Table& customers, std::filesystem::path logFolder, QWidget* parent)
    : TFormBookFound(customers, sgFoundForm(), std::move(logFolder), parent) {
  setObjectName(QStringLiteral("FormSGFound"));
}
