// TFormCardMain, the card book "카드관리": the monthly statements of the
// office's cards in SLCARD, every amount typed, limited to one card of SLD
// by F11 (F12 clears) and printed by F9 (TSLPrt96). Opens on its first row.
#pragma once

#include "books/books/BookWindow.h"

class TFormCardMain : public BookWindow {
  Q_OBJECT
 public:
  // `context` outlives the window.
  explicit TFormCardMain(AppContext& context, QWidget* parent = nullptr);

 protected:
  void goToOpeningRow() override;
  void runOwnCommand(books::BookCommand command) override;
};
