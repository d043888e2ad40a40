// TFormSGSet, "세금계산서": the invoice settings of SLTYPE.INI [SGS] in the
// program's LOG folder. Shows every key with its default; OK or F12 writes
// them all in the window's order and closes with OK; the exit button and
// Esc close with Cancel and write nothing. "도장그림 등록" opens the seal
// picture window through OpenSealPicture (disabled while it is empty).
#pragma once

#include <QDialog>
#include <vector>

#include "books/invoices/InvoiceSettings.h"
#include "books/invoices/SealPictureLink.h"
#include "common/WindowForwards.h"

class TFormSGSet : public QDialog {
  Q_OBJECT
 public:
  // `context` outlives the window. Reads the settings now.
  explicit TFormSGSet(AppContext& context, QWidget* parent = nullptr);

  // Set by the opener before showing; opens the picture window of
  // <data folder>/IMAGE/SYSTEM01.JPG over this window.
  SealPictureLink OpenSealPicture;

  // The settings the controls hold now.
  InvoiceSettings settings() const;
  // OK and F12: writes, then closes with OK; a file that cannot be written
  // is told and the window stays.
  void Save();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showSettings(const InvoiceSettings& s);

  AppContext& context_;
  QCheckBox *CheckHan13, *CheckHan14, *CheckZeroHide, *CheckDanOk, *CheckGDate;
  QComboBox *ComboSForm, *ComboGForm;
  std::vector<TxEdit*> supplier_;  // in the order of the supplier keys
  QCheckBox *CheckTaxBot, *CheckTraBot;
  TxEdit *EditTaxBot, *EditTraBot;
  QPushButton* BitBtnSeal;
};
