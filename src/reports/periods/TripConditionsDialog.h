// The frame of reports 81 and 90: the period report frame with the driver
// (through the picker), shop and customer conditions, the filter clauses
// they make on a table's fields, and the administrator password a report
// over everyone asks.
#pragma once

#include <string>

#include "reports/periods/PeriodReportDialog.h"

class TripConditionsDialog : public PeriodReportDialog {
  Q_OBJECT
 public:
  // The conditions as the picker and searches set them.
  void chooseDriver(const std::string& name);
  void chooseShop(const std::string& number, const std::string& name);
  void chooseCustomer(const std::string& number);

 protected:
  // `pickDriver` unset: the driver's "테이블" is disabled.
  TripConditionsDialog(AppContext& context, const QString& caption, const QString& objectName,
                       PasswordCheck adminPassword, DriverPicker pickDriver, QWidget* parent);
  // Adds the three condition rows (after whatever the dialog added first).
  void addTripConditions();
  // The chosen conditions on the fields of `prefix` ("DRD" or "DRH"); a
  // driver is matched by the whole stored name, so "KIM" is not "KIMS".
  void appendConditions(reports::ConditionText& filter, const std::string& prefix) const;
  // No driver, shop or customer chosen, or the administrator's password.
  bool allowed() const;
  bool askPassword() const { return adminPassword_ && adminPassword_(); }
  // The last group's subtotal prints only over several drivers and shops.
  bool subtotalsAtEnd() const;
  const std::string& driver() const { return driver_; }

 private:
  PasswordCheck adminPassword_;
  DriverPicker pickDriver_;
  std::string driver_, shopNumber_, customer_;
  QLineEdit* xEditName = nullptr;
  QLineEdit* xEditCorp = nullptr;
  QLineEdit* xEditGuest = nullptr;
};
