// TFormDRRep81 "기간별 운행자료 관리(드라이버/업소/고객)": the reception desk's
// period report on its own reception rows: printed by driver (F12), charted
// by day (F11), and a text message to the period's callers (F10).
#pragma once

#include <QDialog>
#include <string>

#include "common/SmsSenderLink.h"
#include "reports/periods/TripConditionsDialog.h"

class QRadioButton;

class TFormDRRep81 : public TripConditionsDialog {
  Q_OBJECT
 public:
  // `receptions` is the desk's DRD cursor, open, not owned; the dialog
  // leaves it unfiltered in the order of tag DRD10. `messageTag` goes
  // between the brackets of the message. Unset links disable their keys.
  TFormDRRep81(AppContext& context, xb::Table& receptions, std::string messageTag,
               PasswordCheck adminPassword, DriverPicker pickDriver, SmsSenderLink sendSms,
               QWidget* parent = nullptr);

  QRadioButton* newCustomersButton() const { return RadioButtonNew; }

  void showChart();     // F11
  void sendMessages();  // F10

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void print() override;
  std::string filterText() const;  // BuildReceptionFilter
  std::string title() const;

  xb::Table& receptions_;
  std::string messageTag_;
  SmsSenderLink sendSms_;
  QRadioButton* RadioButtonNew;
};
