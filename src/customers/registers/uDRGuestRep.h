// TFormDRGuestRep, "고객관리대장": every customer with his trip count and
// amount; the operator marks customers with Enter, narrows the list to
// registration dates or to a multi-criteria selection, prints the register
// of the marked customers (else of the range, else of all) and gives a
// customer a new number.
#pragma once

#include "customers/MarkedRegisterWindow.h"

class TFormDRGuestRep : public MarkedRegisterWindow {
  Q_OBJECT
 public:
  // Draws the window's selection token and opens its tables in the
  // context's data folder; `context` outlives the window.
  explicit TFormDRGuestRep(AppContext& context, QWidget* parent = nullptr);

  void Renumber();  // F2

 protected:
  bool runKey(int key) override;
};
