// TFormDRGuestDM "고객자료 우편라벨(D.M)인쇄": the customer list from which
// mailing labels are printed. The operator selects customers with Enter or
// by conditions (F11), prints their labels in the label printer (F9) or the
// customer register of them (F7; of the whole list when none is selected).
#pragma once

#include <string>

#include "customers/RegisterWindow.h"

class TFormDRGuestDM : public RegisterWindow {
  Q_OBJECT
 public:
  // Draws a fresh token (no customer starts selected) and opens the tables
  // of the context's data folder; `context` outlives the window.
  explicit TFormDRGuestDM(AppContext& context, QWidget* parent = nullptr);

  // Enter in the grid: selects or deselects the current customer and moves
  // to the next row. A row another PC holds is told and stays as it was.
  void ToggleMark();
  void PrintRegister();       // F7
  void PrintLabels();         // F9
  void SelectByConditions();  // F11

  const std::string& selectionToken() const { return token_; }

 protected:
  bool runKey(int key) override;

 private:
  std::string token_;
  xb::Table scopeStats_;  // the statistics cursor the selection filters
};
