// TFormLentMain, the loan book "대출관리": the repayments of the office's
// loans in SLLENT, every amount typed, limited to one loan of SLL by F10
// and printed by F9 (TSLPrt95). Opens on its last row.
#pragma once

#include "books/books/BookWindow.h"

class TFormLentMain : public BookWindow {
  Q_OBJECT
 public:
  // `context` outlives the window.
  explicit TFormLentMain(AppContext& context, QWidget* parent = nullptr);

 protected:
  void runOwnCommand(books::BookCommand command) override;
};
