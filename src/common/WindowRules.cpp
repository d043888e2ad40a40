// The application-wide window rules; see WindowRules.h.
#include "common/WindowRules.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <map>

namespace {

bool isOwnWindow(const QWidget* w) {
  if (!w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  return type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen &&
         type != Qt::Desktop;
}

class WindowRules : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Polish:
        if (auto* button = qobject_cast<QPushButton*>(widget);
            button && !qobject_cast<QDialogButtonBox*>(button->parentWidget())) {
          button->setAutoDefault(false);
          button->setDefault(false);
        }
        // Tab moves on from a memo as from every other field: a memo keeps
        // no tab characters the operator never meant to type.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) memo->setTabChangesFocus(true);
        break;
      case QEvent::Show:
        if (isOwnWindow(widget) && !event->spontaneous()) {
          keepOnScreen(widget);
          // The platform may place the window once more as it maps it.
          QTimer::singleShot(0, widget, [widget] { keepOnScreen(widget); });
          QWidget* active = QApplication::activeWindow();
          if (active && active != widget)
            before_[widget] = {active, active->focusWidget()};
        }
        break;
      case QEvent::Resize:
        // A shown window that grows (a panel opening below its list) stays
        // whole on the screen where it fits.
        if (isOwnWindow(widget) && widget->isVisible()) keepOnScreen(widget);
        break;
      case QEvent::Hide:
        if (isOwnWindow(widget) && !event->spontaneous()) giveBack(widget);
        break;
      case QEvent::Destroy:
        before_.erase(widget);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  struct Previous {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
  };

  void giveBack(QWidget* closed) {
    auto it = before_.find(closed);
    if (it == before_.end()) return;
    const Previous previous = it->second;
    before_.erase(it);
    if (!previous.window || !previous.window->isVisible()) return;
    previous.window->activateWindow();
    QApplication::setActiveWindow(previous.window);
    if (previous.focus && previous.focus->window() == previous.window &&
        previous.focus->isVisible() && previous.focus->isEnabled())
      previous.focus->setFocus(Qt::ActiveWindowFocusReason);
  }

  std::map<QWidget*, Previous> before_;
};

}  // namespace

void installWindowRules() {
  static WindowRules* rules = nullptr;
  if (rules || !qApp) return;
  rules = new WindowRules;
  rules->setParent(qApp);
  qApp->installEventFilter(rules);
}

void keepOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  QPoint at = frame.topLeft();
  if (frame.right() > area.right()) at.setX(area.right() - frame.width() + 1);
  if (frame.bottom() > area.bottom()) at.setY(area.bottom() - frame.height() + 1);
  at.setX(std::max(at.x(), area.left()));
  at.setY(std::max(at.y(), area.top()));
  if (at != frame.topLeft()) window->move(window->pos() + (at - frame.topLeft()));
}
