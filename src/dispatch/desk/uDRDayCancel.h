// TFormDRDayCancel, the cancel dialog "접수 취소": shows the reception it
// was opened on and cancels it with a reason. Accepted (OK) only when the
// cancel was written; a refusal is told and the dialog stays open.
#pragma once

#include "customers/PlacedDialog.h"
#include "dispatch/reception/ReceptionSave.h"
#include "dispatch/reception/ReceptionTables.h"

class QLineEdit;
class QPushButton;

class TFormDRDayCancel : public PlacedDialog {
  Q_OBJECT
 public:
  // `tables.drd` stands on the reception; the dialog remembers its record
  // and works on that one. The tables outlive the dialog.
  explicit TFormDRDayCancel(ReceptionTables& tables, QWidget* parent = nullptr);

  QLineEdit* reasonEdit() const { return reason_; }
  QPushButton* okButton() const { return ok_; }

 public slots:
  void BitBtnOKClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ReceptionTables& t_;
  LoadedReception loaded_;
  QLineEdit* reason_;
  QPushButton* ok_;
};
