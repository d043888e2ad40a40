// The order dialog "정렬순서" of the registers: radio items that switch an
// open cursor between its index orders. A click sets the order at once; a
// typed key picks an item (as the form's rule says) and closes; F12 closes,
// and Enter too where the form says so. The order stays changed afterwards.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QButtonGroup;

namespace xb {
class Table;
}

// What tells the registers' order dialogs apart.
struct OrderDialogForm {
  const char* objectName;
  const char* positionKey;
  int top, left;
  std::vector<const char*> items;  // item n sets order n + 1
  int rowsPerColumn;               // items laid out in columns of this many
  bool toolWindow;                 // a tool window kept on top
  bool enterCloses;
  // The item a key picks (then the dialog closes); -1: not a choosing key.
  std::function<int(int key)> itemOfKey;
};

// "1".."9" then "A".."E" by position, a position past the items picking
// the last one; -1 for any other key.
int orderItemOfKey(int key, int items);

class OrderDialog : public QDialog {
  Q_OBJECT
 public:
  // `table` is the opener's open cursor; it outlives the dialog.
  OrderDialog(xb::Table& table, OrderDialogForm form, QWidget* parent);

  // Selects item `index` (0-based): order index + 1 on the table.
  void ChooseItem(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  xb::Table& table_;
  OrderDialogForm form_;
  QButtonGroup* RadioGroupSort;
};
