// TFormDRGuestSort, "정렬순서": sets the index order of the caller's
// customer cursor, and before the two performance orders refreshes the
// cards' counts or amounts from the statistics (PerformanceRefresh).
#pragma once

#include "customers/PlacedDialog.h"

class AppContext;
class QButtonGroup;
class QProgressBar;
class QPushButton;

namespace xb {
class Table;
}

class TFormDRGuestSort : public PlacedDialog {
  Q_OBJECT
 public:
  // `customerTable` is the caller's open DRM cursor; it outlives the dialog.
  TFormDRGuestSort(AppContext& context, xb::Table& customerTable, QWidget* parent = nullptr);

  // Selects item `index` (0..10), which sets the order at once.
  void ChooseItem(int index);
  // OK: for the performance orders asks, refreshes and closes.
  void Confirm();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  AppContext& context_;
  xb::Table& customers_;
  QButtonGroup* RadioGroupSort;
  QProgressBar* gauge_;
  QPushButton* BitBtnOK;
};
