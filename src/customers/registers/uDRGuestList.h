// TFormDRGuestList, "고객등록현황": the customers narrowed to a day, a month
// or a period of registration, printed as the customer register or by
// region with subtotals.
#pragma once

#include "customers/registers/RegisterWindow.h"

class TFormDRGuestList : public RegisterWindow {
  Q_OBJECT
 public:
  // Opens its tables in the context's data folder; `context` outlives it.
  explicit TFormDRGuestList(AppContext& context, QWidget* parent = nullptr);

  void PrintRegister();  // F7: the list as it stands
  void PrintByRegion();  // F10: the list in postcode order

 protected:
  bool runKey(int key) override;

 private:
  xb::Table postcodes_;
};
