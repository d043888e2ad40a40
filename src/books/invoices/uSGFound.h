// TFormSGFound, the invoice customers' find dialog "자료찾기": the books'
// find dialog over the customer table with the fields 관리번호 (ASDOC01),
// 작성일자 (ASDOC02) and 상호 (ASDOC03), its choice kept under "SGFound".
#pragma once

#include "books/books/uBookFound.h"

BookFindForm sgFoundForm();

class TFormSGFound : public TFormBookFound {
  Q_OBJECT
 public:
  // `customers` (the register's cursor) outlives the dialog; the field
  // choice is kept in SLFOUND.INI of `logFolder`.
  TFormSGFound(xb::Table& customers, std::filesystem::path logFolder, QWidget* parent = nullptr);
};
