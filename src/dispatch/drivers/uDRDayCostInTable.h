// TFormDRDayCostInTable "운행요금별 입금액": the ten fare-to-deposit rows of
// SLWITH.DBF (deposit rule "3"), edited as twenty boxes; OK (F12) writes
// the digits of each back, cancel writes nothing.
#pragma once

#include <vector>

#include "customers/PlacedDialog.h"
#include "platform/table/Table.h"

class AppContext;
class TxEdit;

class TFormDRDayCostInTable : public PlacedDialog {
  Q_OBJECT
 public:
  explicit TFormDRDayCostInTable(AppContext& context, QWidget* parent = nullptr);

  void Ok();  // F12
  // Box `row` (0..9) of the fares (`deposit` false) or deposits.
  TxEdit* box(int row, bool deposit) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  xb::Table slwith_;
  std::vector<TxEdit*> fares_;
  std::vector<TxEdit*> deposits_;
};
