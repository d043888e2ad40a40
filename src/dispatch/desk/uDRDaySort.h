// TFormDRDaySort, the list order dialog "접수자료 정렬순서": four orders of
// the desk's reception list, applied to the cursor as soon as one is
// clicked; "1".."4" choose and close, F12 and OK close. There is no cancel:
// the order last clicked stays.
#pragma once

#include <QString>
#include <vector>

#include "customers/PlacedDialog.h"
#include "platform/table/Table.h"

class QButtonGroup;

class TFormDRDaySort : public PlacedDialog {
  Q_OBJECT
 public:
  // `receptions` (the desk's list cursor) outlives the dialog.
  explicit TFormDRDaySort(xb::Table& receptions, QWidget* parent = nullptr);
  // The same dialog for another list: choice i selects tag firstTag + i of
  // `table`; the position is kept under `positionKey`.
  TFormDRDaySort(xb::Table& table, const QString& title, const std::vector<QString>& captions,
                 int firstTag, const char* positionKey, QWidget* parent);

  QButtonGroup* choices() const { return choices_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void choose(int choice);  // 0..choices - 1

  xb::Table& drd_;
  int firstTag_;
  QButtonGroup* choices_;
};
