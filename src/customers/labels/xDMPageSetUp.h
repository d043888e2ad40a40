// TFormDMPageSetUp "인쇄작업": shown before every label print. The operator
// picks the printer and the orientation; the dialog shows the page in
// pixels, inches and millimetres and keeps the choice in SLDM.INI, also
// when cancelled. Its rules live in LabelPageSetup.
#pragma once

#include <QDialog>
#include <filesystem>

#include "customers/labels/LabelPageSetup.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFormDMPageSetUp : public QDialog {
  Q_OBJECT
 public:
  // Reads the settings of `programLog` and shows the chosen printer's page.
  explicit TFormDMPageSetUp(const std::filesystem::path& programLog, QWidget* parent = nullptr);

  // The choice and the page, read by the opener after OK.
  LabelPageSetup& setup() { return setup_; }

  // Closing either way shows the choice once more and writes both keys.
  void done(int result) override;

  QLineEdit *EditName, *EditPixelY, *EditPixelX, *EditInchY, *EditInchX, *EditMMY, *EditMMX;
  QCheckBox* CheckBoxLandScape;
  QPushButton *BitBtnPrtSetting, *BitBtnPrint, *BitBtnCancel;

 public slots:
  // F3: the default printer first, then the platform's printer set-up.
  void BitBtnPrtSettingClick();
  // F5: closes to print; without a usable printer says so and stays open.
  void BitBtnPrintClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showPage();

  LabelPageSetup setup_;
};
