// The document dialog of the invoice prints, "범위설정": the document
// number (preset by the caller), the written date (today) and the receipt
// kind "영수" or "청구", chosen from the list. It checks nothing.
#pragma once

#include <QDialog>
#include <string>

#include "common/WindowForwards.h"

class TFormSLScope41 : public QDialog {
  Q_OBJECT
 public:
  // `context` outlives the dialog; `docNo` (CP949) fills the number.
  TFormSLScope41(AppContext& context, const std::string& docNo, QWidget* parent = nullptr);

  // What the controls hold now (CP949).
  std::string docNo() const;
  std::string docDate() const;
  std::string docKind() const;

 private:
  TxEdit* EditDocNo;
  TxEdit* EditDocDate;
  QComboBox* ComboDocKind;
};

// The wrapper the item-lines window calls: Execute shows the dialog with
// DocNo preset and on OK (button or F12) copies the three answers, as typed,
// and answers true; Cancel or Esc answers false and changes nothing.
class TxSLScope41 {
 public:
  explicit TxSLScope41(AppContext& context) : context_(context) {}
  std::string DocNo;    // in and out
  std::string DocDate;  // "YYYY.MM.DD"
  std::string DocKind;  // "영수" or "청구" (CP949)
  bool Execute(QWidget* owner);

 private:
  AppContext& context_;
};
