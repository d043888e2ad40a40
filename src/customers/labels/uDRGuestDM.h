// TFormDRGuestDM "고객자료 우편라벨(D.M)인쇄": the customer list from which
// mailing labels are printed. The operator selects customers with Enter or
// by conditions (F11), prints their labels in the label printer (F9) or the
// customer register of them (F7; of the whole list when none is selected).
#pragma once

#include "customers/MarkedRegisterWindow.h"

class TFormDRGuestDM : public MarkedRegisterWindow {
  Q_OBJECT
 public:
  // Draws a fresh token (no customer starts selected) and opens the tables
  // of the context's data folder; `context` outlives the window.
  explicit TFormDRGuestDM(AppContext& context, QWidget* parent = nullptr);

  void PrintLabels();  // F9

 protected:
  bool runKey(int key) override;
};
