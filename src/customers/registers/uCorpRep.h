// TFormCorpRep "업체자료 관리대장": the partner-shop register. The operator
// selects shops (Enter, or by conditions with F11), prints their cards (F9)
// and the register (F10), exports them to Excel, deletes a shop (F4) and
// gives a shop a new number (F2), which its ledger, details, employees,
// trips, sales and pictures follow.
#pragma once

#include "customers/registers/ShopListWindow.h"

class TFormCorpRep : public ShopListWindow {
  Q_OBJECT
 public:
  explicit TFormCorpRep(AppContext& context, QWidget* parent = nullptr);

  void ChangeNumber();  // F2
  void PrintCards();    // F9: the cards of the selected shops
  void ExportExcel();   // the grid's context menu "업체자료 엑셀저장"

 protected:
  xb::Status toggle() override;
};
