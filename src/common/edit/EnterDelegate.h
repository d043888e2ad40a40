// The cell delegate of the editable grids whose Enter moves on: Enter in a
// cell's editor writes the cell and closes the editor, then hands the move
// to the window, which finds its row again after the write.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

class EnterDelegate : public QStyledItemDelegate {
 public:
  // `afterEnter` runs once the edited cell has been handed to the model.
  EnterDelegate(std::function<void()> afterEnter, QObject* parent);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  std::function<void()> afterEnter_;
};
