// TFormPrtBoard: the preview window "미리보기". It shows a preview spool
// page by page in a read-only text area in the fixed-pitch font.
#pragma once

#include <QDialog>
#include <filesystem>

#include "common/WindowForwards.h"

class QScrollBar;
class QToolButton;

class TFormPrtBoard : public QDialog {
  Q_OBJECT

 public:
  TFormPrtBoard(std::filesystem::path spool, int pageCount, QWidget* parent = nullptr);

  // Shows page 1; false, after telling the operator, when the spool cannot
  // be read (the window is then not to be shown).
  bool load();
  // Shows page n (1-based); a page past the last shows an empty text area.
  bool showPage(int page);

  QPlainTextEdit* Memo1;
  QScrollBar* ScrollBar1;
  QLabel* StaticText1;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  std::filesystem::path spool_;
  int pageCount_;
  QToolButton *SpinButtonUp, *SpinButtonDown;
  QPushButton *BitBtnLittle, *BitBtnSmall, *BitBtnNormal, *BitBtnClose;
};
