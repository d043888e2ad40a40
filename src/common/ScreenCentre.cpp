// Centring windows on their screen; see ScreenCentre.h.
#include "common/ScreenCentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

namespace {

void moveToScreenCentre(QWidget* window) {
  if (window->isMaximized() || window->isFullScreen()) return;
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize size = window->frameGeometry().size();
  window->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}

// Qt sends the show event after the layout has sized the window and after a
// dialog placed itself over its parent, but before the window is mapped.
class ScreenCentre : public QObject {
 public:
  explicit ScreenCentre(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) moveToScreenCentre(window_);
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void centreOnScreen(QWidget* window) {
  new ScreenCentre(window);
  if (window->isVisible()) moveToScreenCentre(window);
}
