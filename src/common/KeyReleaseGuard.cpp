// Drops key releases that reach another window than their press; see KeyReleaseGuard.h.
#include "common/KeyReleaseGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <map>

namespace {

class KeyReleaseGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (!watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (event->type() == QEvent::KeyPress) {
      pressedIn_[key->key()] = window;
      return false;
    }
    if (key->isAutoRepeat()) return false;
    // The release travels up through the parents as the same event: it is
    // judged at its first receiver only, the entry going with it.
    auto it = pressedIn_.find(key->key());
    if (it == pressedIn_.end()) return false;
    const bool elsewhere = it->second != window;
    pressedIn_.erase(it);
    return elsewhere;
  }

 private:
  std::map<int, QPointer<QWidget>> pressedIn_;  // key -> window it went down in
};

}  // namespace

void installKeyReleaseGuard() {
  static QPointer<QObject> installed;
  if (installed || !qApp) return;
  installed = new KeyReleaseGuard(qApp);
  qApp->installEventFilter(installed);
}
