// TFormBankStat "예금관리(환경설정)": the deposit book's settings of the data
// folder (DepositSettings.h). Its one button is OK, default and cancel at
// once, so Enter, Esc and F12 all write the choice and close; the window's
// close box writes nothing.
#pragma once

#include <QDialog>
#include <filesystem>

class QCheckBox;
class QRadioButton;

class TFormBankStat : public QDialog {
  Q_OBJECT
 public:
  TFormBankStat(std::filesystem::path dataFolder, QWidget* parent = nullptr);

  // The button: writes BANKSTAT and BANKAUTO and closes (a write that
  // fails is told, and the dialog still closes).
  void Apply();

 private:
  std::filesystem::path dataFolder_;
  QRadioButton *RadioButtonBank, *RadioButtonAll;
  QCheckBox* CheckBoxAuto;
};
