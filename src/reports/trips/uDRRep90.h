// TFormDRRep90 "기간별 매출현황(드라이버/업소/고객)": closed trips of a period, not
// cancelled, grouped by driver, for a driver, shop, customer, departure and
// reception-time range. Without a driver, shop or customer it asks the
// administrator password.
#pragma once

#include <string>

#include "platform/table/Table.h"
#include "reports/periods/TripConditionsDialog.h"

class QCheckBox;
class TxEdit;

class TFormDRRep90 : public TripConditionsDialog {
  Q_OBJECT
 public:
  // `pickDriver` unset: the driver condition's "테이블" is disabled.
  TFormDRRep90(AppContext& context, PasswordCheck adminPassword, DriverPicker pickDriver,
               QWidget* parent = nullptr);

  TxEdit* departureEdit() const { return xEdit06; }
  QCheckBox* timeBox() const { return CheckBoxTime; }
  // F11: the daily sales chart of the selection, after the password.
  void showChart();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void print() override;
  std::string filterText() const;
  std::string title() const;

  xb::Table drh_;
  TxEdit* xEdit06;
  QCheckBox* CheckBoxTime;
  TxEdit* timeFrom_;
  TxEdit* timeTo_;
};
