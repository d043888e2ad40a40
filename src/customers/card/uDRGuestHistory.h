// TFormDRGuestHistory, "과거내역": a read-only grid of the closed trips the
// opener collected for one customer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "customers/PlacedDialog.h"

namespace xb {
class Table;
}

class TFormDRGuestHistory : public PlacedDialog {
  Q_OBJECT
 public:
  // Shows the rows `trips` of `drh` (read when the window is made) under
  // the caption "과거내역 ( name )"; `customerName` is CP949.
  TFormDRGuestHistory(const std::string& customerName, xb::Table& drh,
                      const std::vector<uint32_t>& trips, QWidget* parent = nullptr);

  int rows() const;

 private:
  int rows_ = 0;
};
