// Key preview of a window; see KeyPreview.h.
#include "common/KeyPreview.h"

#include "common/FieldLeave.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

class KeyPreview : public QObject {
 public:
  KeyPreview(QWidget* window, KeyHandler handler) : QObject(window), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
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

  KeyHandler handler_;
  const QKeyEvent* lastEvent_ = nullptr;
  int lastKey_ = 0;
  QPointer<QObject> lastTarget_;
};

}  // namespace

void installKeyPreview(QWidget* window, KeyHandler handler) {
  installLeaveBeforeSave();  // the save key leaves the field before any window sees it
  auto* preview = new KeyPreview(window, std::move(handler));
  window->installEventFilter(preview);
  for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(preview);
}

bool runKeyAction(std::initializer_list<KeyAction> actions, int key) {
  for (const KeyAction& action : actions) {
    if (action.key != key) continue;
    action.run();
    return true;
  }
  return false;
}
