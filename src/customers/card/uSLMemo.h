// TFormSLMemo, " 메 모 장": a larger editor for the memo field of the
// current row of the opener's table (the partner-shop card's memo).
#pragma once

#include <string>

#include "customers/PlacedDialog.h"

class QPlainTextEdit;

namespace xb {
class Table;
}

class TFormSLMemo : public PlacedDialog {
  Q_OBJECT
 public:
  explicit TFormSLMemo(QWidget* parent = nullptr);

  // Set before showing: the table standing on the row, the memo field's
  // name, the opener's memo control (text and font) and a width (0: the
  // control's width).
  xb::Table* MemoTable = nullptr;
  std::string MemoField;
  QPlainTextEdit* SourceMemo = nullptr;
  int MemoWidth = 0;

  // F12: writes the text into the row under its lock and closes; a row
  // gone meanwhile is told and the editor stays open.
  void SaveMemo();
  QPlainTextEdit* editor() const { return MyMemo; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QPlainTextEdit* MyMemo;
};
