// The leave rules of the focused field before a save; see FieldLeave.h.
#include "common/edit/FieldLeave.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace {

bool leaveField(QLineEdit* edit);

bool isSaveKey(const QKeyEvent* key) {
  return key->key() == Qt::Key_F12 && !(key->modifiers() & Qt::AltModifier) &&
         !key->isAutoRepeat();
}

// A button pressed by F12 in its window ("저장[F12]", "확인[F12]") that does
// not take the focus itself (one that does makes the field leave anyway).
bool isSaveButton(QObject* watched) {
  auto* button = qobject_cast<QAbstractButton*>(watched);
  return button && button->isEnabled() && !(button->focusPolicy() & Qt::ClickFocus) &&
         button->text().contains(QLatin1String("F12"));
}

class LeaveBeforeSave : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        // The key reaches the field with the focus first; its window's
        // filters and its parents see the same event later, and a parent
        // is no field: the rules run once.
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || field->window()->focusWidget() != field) return false;
        if (!isSaveKey(static_cast<QKeyEvent*>(event))) return false;
        refusedKey_ = !leaveField(field);
        return refusedKey_;
      }
      case QEvent::KeyRelease: {
        // Windows that save on the key's release must not hear a refused one.
        if (!refusedKey_ || !isSaveKey(static_cast<QKeyEvent*>(event))) return false;
        refusedKey_ = false;
        return true;
      }
      case QEvent::MouseButtonPress: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        if (!isSaveButton(watched)) return false;
        QWidget* focus = static_cast<QWidget*>(watched)->window()->focusWidget();
        auto* field = qobject_cast<QLineEdit*>(focus);
        return field && !leaveField(field);
      }
      default:
        return false;
    }
  }

 private:
  bool refusedKey_ = false;  // the last save key was refused: its release goes too
};

}  // namespace

void installLeaveBeforeSave() {
  static QPointer<QObject> installed;
  if (installed || !qApp) return;
  installed = new LeaveBeforeSave(qApp);
  qApp->installEventFilter(installed);
}

namespace {

bool leaveField(QLineEdit* edit) {
  if (!edit || edit->isReadOnly() || !edit->isEnabled()) return true;
  QPointer<QLineEdit> field = edit;
  QWidget* window = field->window();
  const bool active = field->hasFocus();
  // In an active window the focus really leaves; in one that is not (a
  // window behind a message box, a test) the field hears the same event.
  field->clearFocus();
  if (!active && field) {
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(field, &out);
  }
  if (!field) return true;
  // A rule that refuses takes the focus back into the field.
  if (window->focusWidget() == field) return false;
  if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
  return true;
}

}  // namespace

bool leaveFocusedField(QWidget* window) {
  return leaveField(qobject_cast<QLineEdit*>(window ? window->focusWidget() : nullptr));
}
