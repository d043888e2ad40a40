// The application-wide window rules; see WindowRules.h.
#include "common/WindowRules.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Properties the rules keep on a window: where it stood once placed, and
// whether it is the base window.
constexpr const char* kPlaced = "pelmorPlacedAt";
constexpr const char* kBase = "pelmorBaseWindow";
constexpr const char* kSettling = "pelmorPlacing";

QPointer<QWidget>& baseWindow() {
  static QPointer<QWidget> base;
  return base;
}

void notePlaced(QWidget* window) { window->setProperty(kPlaced, window->pos()); }

// Every window but the base one stays on top, so that they stand in the
// order they were shown in (or brought forward), all above the base window.
// The flag is set on the platform window before it is mapped: setting the
// widget's flag would create the window anew.
void standInFront(QWidget* window) {
  if (window->property(kBase).toBool()) return;
  QWindow* handle = window->windowHandle();
  if (handle && !(handle->flags() & Qt::WindowStaysOnTopHint))
    handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
}

// The pixels of `grid`'s columns that lie beyond its right edge.
int columnsBeyondEdge(const QTableView& grid) {
  const QHeaderView* header = grid.horizontalHeader();
  int total = 0;
  for (int column = 0; column < header->count(); ++column)
    if (!header->isSectionHidden(column)) total += header->sectionSize(column);
  return total - grid.viewport()->width();
}

// Widens `window`, as far as its screen has room, until every column of its
// grids shows: a balance standing beyond the grid's right edge is a value
// the operator never sees. A grid whose columns would not fit even if it
// had all the screen's spare width keeps scrolling in a window left as it
// was.
void widenForColumns(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen || !window->layout()) return;
  const auto spare = [&] { return screen->availableGeometry().width() - window->frameGeometry().width(); };
  std::vector<const QTableView*> grids;
  for (const QTableView* grid : window->findChildren<QTableView*>()) {
    if (grid->window() != window || !grid->isVisibleTo(window) || !grid->model()) continue;
    const int beyond = columnsBeyondEdge(*grid);
    if (beyond > 0 && beyond <= spare()) grids.push_back(grid);
  }
  // The grids get a share of what the window gains, measured at each step.
  double share = 1.0;
  for (int step = 0; step < 6 && spare() > 0; ++step) {
    int beyond = 0;
    for (const QTableView* grid : grids) beyond = std::max(beyond, columnsBeyondEdge(*grid));
    if (beyond <= 0) return;
    const int before = window->width();
    window->resize(before + std::min(int(std::ceil(beyond / share)), spare()), window->height());
    window->layout()->activate();
    int after = 0;
    for (const QTableView* grid : grids) after = std::max(after, columnsBeyondEdge(*grid));
    const int gained = window->width() - before;
    if (gained <= 0) return;
    share = std::clamp(double(beyond - after) / gained, 0.05, 1.0);
  }
}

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
          standInFront(widget);
          keepOnScreen(widget);
          notePlaced(widget);
          // The platform may place the window once more as it maps it; the
          // window system's own moves count as placing until the window is
          // first active.
          widget->setProperty(kSettling, true);
          QTimer::singleShot(0, widget, [widget] {
            widenForColumns(widget);
            keepOnScreen(widget);
            notePlaced(widget);
          });
          QWidget* active = QApplication::activeWindow();
          if (active && active != widget)
            before_[widget] = {active, active->focusWidget()};
        }
        break;
      case QEvent::ShowToParent:
        // The window has shown and filled its grids: it widens for their
        // columns before anything reads or draws it.
        if (isOwnWindow(widget)) {
          widenForColumns(widget);
          keepOnScreen(widget);
        }
        break;
      case QEvent::Move:
        if (isOwnWindow(widget) && event->spontaneous() && widget->property(kSettling).toBool())
          notePlaced(widget);
        break;
      case QEvent::WindowActivate:
        if (isOwnWindow(widget)) widget->setProperty(kSettling, false);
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
  if (at == frame.topLeft()) return;
  window->move(window->pos() + (at - frame.topLeft()));
  notePlaced(window);
}

void markBaseWindow(QWidget* window) {
  window->setProperty(kBase, true);
  baseWindow() = window;
}

bool placedByOperator(const QWidget* window) {
  const QVariant placed = window->property(kPlaced);
  return !placed.isValid() || placed.toPoint() != window->pos();
}

bool savedPlaceCoversMainMenu(const QPoint& at, const QSize& size) {
  QWidget* base = baseWindow();
  if (!base || !base->isVisible()) return false;
  const QMenuBar* menu = base->findChild<QMenuBar*>();
  if (!menu || !menu->isVisible()) return false;
  const QRect bar(menu->mapToGlobal(QPoint(0, 0)), menu->size());
  const QRect strip(QPoint(bar.left(), base->frameGeometry().top()), bar.bottomRight());
  return QRect(at, size).intersects(strip);
}
