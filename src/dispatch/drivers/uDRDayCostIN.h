// TFormDRDayCostIN "드라이버 입금": one closed trip's deposit amount and
// date, proposed by the deposit rule when the trip has none yet; OK (F12)
// saves and closes, Continue (F5) saves and moves to the list's next trip
// still open. The list's cursors are lent; what it decides lives in
// DepositRules.
#pragma once

#include <string>
#include <vector>

#include "customers/PlacedDialog.h"
#include "dispatch/drivers/DepositRules.h"

class QLabel;
class QPushButton;
class TxEdit;

class TFormDRDayCostIN : public PlacedDialog {
  Q_OBJECT
 public:
  // `closedTrips`: the list's DRH cursor on the trip to settle; `drivers`:
  // its DRN cursor in tag DRN03; `fareTable`: the fare-to-deposit rows.
  TFormDRDayCostIN(xb::Table& closedTrips, xb::Table& drivers, std::vector<FareDeposit> fareTable,
                   QWidget* parent = nullptr);

  std::string DepositDate;  // "YYYY.MM.DD"
  bool AmountInThousands = true;
  std::string DepositType = "1";
  int DepositValue = 10;

  // Shows the current trip and puts the proposal (or its stored amount)
  // and its deposit date into the boxes.
  void ProposeDeposit();
  // Saves the boxes into the current trip; false (told) when refused.
  bool SaveDeposit();
  void Continue();  // F5
  void Ok();        // F12
  // The boxes' rules when the focus leaves the amount or enters the date.
  void LeaveAmount();
  void EnterDate();

  TxEdit* amountBox() const { return amount_; }
  TxEdit* dateBox() const { return date_; }
  QString shownText(const char* field) const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  xb::Table& drh_;
  xb::Table& drn_;
  std::vector<FareDeposit> fareTable_;
  DepositRow row_;
  std::vector<std::pair<const char*, QLabel*>> labels_;
  TxEdit* amount_;
  TxEdit* date_;
  QPushButton* ok_;
  QPushButton* cancel_;
};
