// TFormPageSetUp: the print dialog "인쇄작업". The operator picks the output
// (printer, preview, text file), the printer, copies, margins, lines and
// characters per inch, font, orientation and record range; the dialog can
// open the report's template for editing. Its rules live in PageSetupModel;
// the window shows them and hands the control values back on every way out.
#pragma once

#include <QDialog>

#include "common/WindowForwards.h"

class PageSetupModel;

class TFormPageSetUp : public QDialog {
  Q_OBJECT

 public:
  // REQUIRES: model.show() has run. The model outlives the dialog.
  explicit TFormPageSetUp(PageSetupModel& model, QWidget* parent = nullptr);

  void done(int result) override;

  // The controls.
  QLineEdit *EditV, *EditH, *EditPixelY, *EditPixelX, *EditBoxMMY, *EditBoxMMX, *EditInchY,
      *EditInchX;
  QGroupBox* GroupBoxFont;
  QComboBox* ComboBoxFName;
  QLineEdit* EditFSize;
  QComboBox *ComboBoxLPI, *ComboBoxCPI;
  QLineEdit *EditMaxLine, *EditMaxChar, *EditName;
  QLabel* LabelTitle;
  QLineEdit *EditLeft, *EditTop, *EditBottom, *EditDupe, *EditTopMise, *EditLeftMise;
  QCheckBox *CheckBoxLoopMenu, *CheckBoxLandScape, *CheckBoxTextOnly;
  QComboBox* ComboBoxTarget;
  QPushButton *BitBtnPrtSetting, *BitBtnPrtAll, *BitBtnScr, *BitBtnDoc, *BitBtnForm, *BitBtnCancel;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private slots:
  void BitBtnPrtSettingClick();
  void BitBtnPrtAllClick();
  void BitBtnScrClick();
  void BitBtnDocClick();
  void BitBtnFormClick();

 private:
  void buildControls();
  void fillControls();
  void showPage();
  void takeControls();

  PageSetupModel& model_;
};
