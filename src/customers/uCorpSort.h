// TFormCorpSort "정렬순서": switches a partner-shop cursor between its
// eight orders. A click selects the order at once; the keys "1" to "8"
// select and close, "9" and "A" to "E" select the last order and close.
// The order stays changed after the dialog closes.
#pragma once

#include <QDialog>

class QButtonGroup;

namespace xb {
class Table;
}

class TFormCorpSort : public QDialog {
  Q_OBJECT
 public:
  // `shopTable` is the opener's open SLC cursor; it outlives the dialog.
  explicit TFormCorpSort(xb::Table& shopTable, QWidget* parent = nullptr);

  // Selects item `index` (0..7): order index + 1 on the table.
  void ChooseItem(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  xb::Table& shops_;
  QButtonGroup* RadioGroupSort;
};
