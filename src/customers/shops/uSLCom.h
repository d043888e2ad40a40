// TFormSLCom "기타내역": the sheet of fourteen other details of one partner
// shop (OtherDetails.h). F9 opens the captions dialog, F12 or OK saves and
// closes, Esc or Cancel closes without saving. SLCOM.DBF is held
// exclusively while the sheet is up; when another user holds it, the
// construction tells the operator and ready() answers false (the caller
// does not show the sheet, and nothing can be written).
#pragma once

#include <string>

#include "customers/shops/OtherDetails.h"
#include "customers/PlacedDialog.h"

class AppContext;
class QLabel;
class QPushButton;
class TxEdit;

class TFormSLCom : public PlacedDialog {
  Q_OBJECT
 public:
  // `ownerKey` is the shop's number + "C", `ownerName` its name (CP949).
  // `context` outlives the sheet.
  TFormSLCom(AppContext& context, std::string ownerKey, const std::string& ownerName,
             QWidget* parent = nullptr);

  bool ready() const { return sheet_.isOpen(); }

  TxEdit* xEditSLCOM[kOtherDetailCount];       // xEditSLCOM02 .. xEditSLCOM15
  QPushButton* StaticText[kOtherDetailCount];  // "*" + caption opens the code list (02 .. 13)

  // F9: the captions dialog; after OK the captions are read again.
  void OpenSettings();
  // The code list of item `item` (0 .. 11); a chosen value, cut to 20
  // bytes, goes into the item's field.
  void PickCode(int item);
  // F12 / OK: saves and closes; a failed save is told and the sheet stays.
  void accept() override;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void showCaptions();

  AppContext& context_;
  OtherDetailSheet sheet_;
};
