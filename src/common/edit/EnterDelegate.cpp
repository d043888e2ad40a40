// The Enter-moves-on cell delegate.
#include "common/edit/EnterDelegate.h"

#include <QKeyEvent>

// Turns Enter in a cell editor into commit, close and callback, in that order; other events take
// the base class's path.
EnterDelegate::EnterDelegate(std::function<void()> afterEnter, QObject* parent)
    : QStyledItemDelegate(parent), afterEnter_(std::move(afterEnter)) {}

bool EnterDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      emit commitData(editor);
      // NoHint asks the view for no further editing, leaving the next step to the callback.
      emit closeEditor(editor, NoHint);
      afterEnter_();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}
