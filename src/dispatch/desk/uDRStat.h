// TFormDRStat, the progress dialog "해당자료검사" the desk, attendance and
// the shop-sales recalculation show while they work: a gauge, a count label
// and a cancel button that sets Cancelled and hides the window.
#pragma once

#include "customers/PlacedDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TFormDRStat : public PlacedDialog {
  Q_OBJECT
 public:
  explicit TFormDRStat(QWidget* parent = nullptr);

  // Set false by the opener before it starts; true once cancelled.
  bool Cancelled = false;
  QProgressBar* GaugeData;
  QLabel* LabelMax;
  QPushButton* BitBtnCancel;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
