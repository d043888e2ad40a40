// TFormDRSSort, "정렬순서": sets the index order of the caller's statistics
// cursor, the n-th choice the n-th order of DRS.NSX. The labels of choices
// 6 to 9 name the orders they really select (total points, last trip, trip
// count, trip amount).
#pragma once

#include <QDialog>

class QButtonGroup;
namespace xb {
class Table;
}

class TFormDRSSort : public QDialog {
  Q_OBJECT
 public:
  // `statsTable` is the caller's open DRS cursor; it outlives the dialog.
  explicit TFormDRSSort(xb::Table& statsTable, QWidget* parent = nullptr);

  // Selects choice `index` (0..8), which sets the order at once.
  void ChooseItem(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  xb::Table& stats_;
  QButtonGroup* RadioGroupSort;
};
