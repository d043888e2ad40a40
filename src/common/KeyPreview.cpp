// Key preview of a window; see KeyPreview.h.
#include "common/KeyPreview.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "common/KeyReleaseGuard.h"
#include "common/edit/FieldLeave.h"

namespace {

class KeyPreview : public QObject {
 public:
  KeyPreview(QWidget* window, KeyHandler handler, KeyEdge edge)
      : QObject(window),
        window_(window),
        handler_(std::move(handler)),
        type_(edge == KeyEdge::Press ? QEvent::KeyPress : QEvent::KeyRelease) {}

  // Watches `widget` and everything inside it.
  void watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A control added later (a page filled on demand, a grid's editor)
    // is watched as soon as it joins.
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) watch(static_cast<QWidget*>(child));
      return false;
    }
    if (event->type() != type_) return false;
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_->window())
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (passedOn(watched, key)) return false;
    lastEvent_ = key;
    lastKey_ = key->key();
    lastTarget_ = watched;
    return handler_(watched, key);
  }

 private:
  // A key a control does not take travels up to its parents as the same
  // event, which the handler has seen already.
  bool passedOn(QObject* watched, const QKeyEvent* key) const {
    if (key != lastEvent_ || key->key() != lastKey_ || !lastTarget_) return false;
    for (QObject* o = lastTarget_->parent(); o; o = o->parent())
      if (o == watched) return true;
    return false;
  }

  QWidget* window_;
  KeyHandler handler_;
  QEvent::Type type_;
  const QKeyEvent* lastEvent_ = nullptr;
  int lastKey_ = 0;
  QPointer<QObject> lastTarget_;
};

// Runs the action listed for `key`; false when none is.
template <typename Actions>
bool runListedAction(const Actions& actions, int key) {
  for (const KeyAction& action : actions) {
    if (action.key != key) continue;
    action.run();
    return true;
  }
  return false;
}

}  // namespace

void installKeyPreview(QWidget* window, KeyHandler handler, KeyEdge edge) {
  installLeaveBeforeSave();  // the save key leaves the field before any window sees it
  installKeyReleaseGuard();
  auto* preview = new KeyPreview(window, std::move(handler), edge);
  preview->watch(window);
}

void passKeyReleasesToWindow(QWidget* window) {
  installKeyPreview(
      window,
      [window](QObject* target, QKeyEvent* key) {
        if (target == window) return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       ushort(key->count()));
        QCoreApplication::sendEvent(window, &copy);
        return copy.isAccepted();
      },
      KeyEdge::Release);
}

bool runKeyAction(std::initializer_list<KeyAction> actions, int key) {
  return runListedAction(actions, key);
}

bool runKeyAction(const std::vector<KeyAction>& actions, int key) {
  return runListedAction(actions, key);
}

void installKeyActions(QWidget* window, std::vector<KeyAction> actions, KeyEdge edge) {
  installKeyPreview(
      window,
      [actions = std::move(actions)](QObject*, QKeyEvent* key) {
        return runKeyAction(actions, key->key());
      },
      edge);
}
