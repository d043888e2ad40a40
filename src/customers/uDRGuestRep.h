// TFormDRGuestRep, "고객관리대장": every customer with his trip count and
// amount; the operator marks customers with Enter, narrows the list to
// registration dates or to a multi-criteria selection, prints the register
// of the marked customers (else of the range, else of all) and gives a
// customer a new number.
#pragma once

#include <string>

#include "customers/RegisterWindow.h"

class TFormDRGuestRep : public RegisterWindow {
  Q_OBJECT
 public:
  // Draws the window's selection token and opens its tables in the
  // context's data folder; `context` outlives the window.
  explicit TFormDRGuestRep(AppContext& context, QWidget* parent = nullptr);

  // Enter in the grid: marks or unmarks the current customer and moves to
  // the next row. A row another PC holds is told and stays as it was.
  void ToggleMark();
  void Renumber();            // F2
  void PrintRegister();       // F7
  void SelectByConditions();  // F11

  const std::string& selectionToken() const { return token_; }

 protected:
  bool runKey(int key) override;

 private:
  std::string token_;
  xb::Table scopeStats_;  // the statistics cursor the selection filters
};
