// TFormBookFound, the find dialog "자료찾기" of the four books: searches the
// book's own cursor, in its current order and filter, for a text in one of
// the book's fields and leaves the cursor on the row found (or at the end,
// after telling the operator). Each book passes its BookFindForm.
#pragma once

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "common/WindowForwards.h"
#include "platform/table/Table.h"

// What tells the four find dialogs apart.
struct BookFindForm {
  const char* settingKey;  // SLFOUND.INI [SET] key and position key, e.g. "CoinFound"
  int top, left;           // default position
  std::vector<std::pair<const char*, std::string>> items;  // radio caption, field
  std::vector<std::string> resultFields;                   // the result line
  bool f12Searches;                                        // the loan dialog has no F12
};

BookFindForm coinFoundForm();
BookFindForm bankFoundForm();
BookFindForm lentFoundForm();
BookFindForm cardFoundForm();

class TFormBookFound : public QDialog {
  Q_OBJECT
 public:
  // `book` (the window's cursor) outlives the dialog; the field choice is
  // kept in SLFOUND.INI of `logFolder`.
  TFormBookFound(xb::Table& book, BookFindForm form, std::filesystem::path logFolder,
                 QWidget* parent = nullptr);

  // The search button, F12 and Enter: finds from the scope chosen, shows
  // the result line or tells that nothing was found, then sets the scope
  // to "현재부터".
  void Search();
  // Alt+n: chooses field `item` (0-based), which also starts again from
  // the first row.
  void ChooseItem(int item);
  void SetSearchText(const QString& text);

  QString resultText() const;
  bool fromStart() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool handleKey(int key, Qt::KeyboardModifiers modifiers);

  xb::Table& book_;
  BookFindForm form_;
  std::filesystem::path logFolder_;
  TxEdit* EditFind;
  QCheckBox *CheckBoxCase, *CheckBoxMiddle;
  QButtonGroup* RadioGroupField;
  QRadioButton *RadioButtonHere, *RadioButtonTop;
  QLabel* LabelRet;
};
