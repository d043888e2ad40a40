// TFormDRDaySort, the list order dialog "접수자료 정렬순서": four orders of
// the desk's reception list, applied to the cursor as soon as one is
// clicked; "1".."4" choose and close, F12 and OK close. There is no cancel:
// the order last clicked stays.
#pragma once

#include <QDialog>

#include "platform/table/Table.h"

class QButtonGroup;

class TFormDRDaySort : public QDialog {
  Q_OBJECT
 public:
  // `receptions` (the desk's list cursor) outlives the dialog.
  explicit TFormDRDaySort(xb::Table& receptions, QWidget* parent = nullptr);

  QButtonGroup* choices() const { return choices_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void choose(int choice);  // 0..3

  xb::Table& drd_;
  QButtonGroup* choices_;
};
