// TFormPrtBoard: the preview window "미리보기". It shows a preview spool
// page by page in a read-only text area in the fixed-pitch font, also while
// the spool is still being written (the count then shows "?").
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
  // The spool is still being written and its first `pages` pages are
  // whole: the selector reaches them and the count shows "?".
  void setPagesWritten(int pages);
  // The spool is whole with `pages` pages.
  void setPageCount(int pages);

  QPlainTextEdit* Memo1;
  QScrollBar* ScrollBar1;
  QLabel* StaticText1;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  std::filesystem::path spool_;
  // Pages the selector reaches: all of them, or those written so far.
  int pageCount_;
  bool counting_ = false;  // the spool is still being written
  int shown_ = 1;          // the page shown
  void setPages(int pages, bool counting);
  void showCaption();
  QToolButton *SpinButtonUp, *SpinButtonDown;
  QPushButton *BitBtnLittle, *BitBtnSmall, *BitBtnNormal, *BitBtnClose;
};
