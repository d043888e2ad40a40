// The application-wide window rules; see WindowRules.h.
#include "common/WindowRules.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QEvent>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QMenuBar>
#include <QToolBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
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
constexpr const char* kFallback = "pelmorDefaultPlace";
constexpr const char* kWidensAsFilesLoad = "pelmorWidensAsFilesLoad";

QPointer<QWidget>& baseWindow();

// A window placed from a saved place gets the main strip's check again as
// it first shows, when the strip is laid out and framed.
void clearMainStrip(QWidget* window) {
  const QVariant fallback = window->property(kFallback);
  if (!fallback.isValid()) return;
  window->setProperty(kFallback, QVariant());
  QRect frame = window->frameGeometry();
  // Not yet framed, the window stands where its client area will: the
  // window system puts a title bar like the main window's above that.
  if (QWidget* base = baseWindow(); base && frame == window->geometry()) {
    const QRect baseFrame = base->frameGeometry(), baseClient = base->geometry();
    frame.adjust(baseFrame.left() - baseClient.left(), baseFrame.top() - baseClient.top(),
                 baseFrame.right() - baseClient.right(), baseFrame.bottom() - baseClient.bottom());
  }
  const QPoint at = openingPlace(frame.topLeft(), fallback.toPoint(), frame.size(), mainStrip());
  if (at != frame.topLeft()) window->move(window->pos() + (at - frame.topLeft()));
}

QPointer<QWidget>& baseWindow() {
  static QPointer<QWidget> base;
  return base;
}

void notePlaced(QWidget* window) { window->setProperty(kPlaced, window->pos()); }

// The program's windows in the order the rules brought them forward, the
// last in front; the base window is never among them, as every other window
// stands above it.
std::vector<QPointer<QWidget>>& frontOrder() {
  static std::vector<QPointer<QWidget>> order;
  return order;
}

void bringForward(QWidget* window) {
  if (window->property(kBase).toBool()) return;
  auto& order = frontOrder();
  order.erase(std::remove_if(order.begin(), order.end(),
                             [window](const QPointer<QWidget>& w) { return !w || w == window; }),
              order.end());
  order.push_back(window);
}

// A question or notice stands over the window in front, whichever window
// asked it: owned by the main window alone, the window system may stack it
// under a card the operator has open. Every other window without an owner
// of its own is owned by the base window, so that it stands above the main
// menu strip and nowhere above another program. The owner is set on the
// platform window before it is mapped.
void giveOwner(QWidget* window) {
  QWindow* handle = window->windowHandle();
  if (!handle || window->property(kBase).toBool()) return;
  // Standing above the program's own windows is what a window needs; above
  // every other program on the desktop it hides the operator's browser or
  // spreadsheet.
  if (handle->flags().testFlag(Qt::WindowStaysOnTopHint))
    handle->setFlags(handle->flags() & ~Qt::WindowStaysOnTopHint);
  if (window->windowModality() == Qt::ApplicationModal) {
    QWidget* front = frontWindow();
    if (front && front != window && front->windowHandle()) {
      handle->setTransientParent(front->windowHandle());
      return;
    }
  }
  QWidget* base = baseWindow();
  if (!handle->transientParent() && base && base != window && base->windowHandle())
    handle->setTransientParent(base->windowHandle());
}

// The pixels of `grid`'s columns that lie beyond its right edge.
int columnsBeyondEdge(const QAbstractItemView& grid) {
  const QHeaderView* header = columnHeader(grid);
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
  std::vector<const QAbstractItemView*> grids;
  for (const QAbstractItemView* grid : window->findChildren<QAbstractItemView*>()) {
    if (!columnHeader(*grid) || grid->window() != window || !grid->isVisibleTo(window) || !grid->model())
      continue;
    const int beyond = columnsBeyondEdge(*grid);
    if (beyond > 0 && beyond <= spare()) grids.push_back(grid);
  }
  // The grids get a share of what the window gains, measured at each step.
  double share = 1.0;
  for (int step = 0; step < 6 && spare() > 0; ++step) {
    int beyond = 0;
    for (const QAbstractItemView* grid : grids) beyond = std::max(beyond, columnsBeyondEdge(*grid));
    if (beyond <= 0) return;
    const int before = window->width();
    window->resize(before + std::min(int(std::ceil(beyond / share)), spare()), window->height());
    window->layout()->activate();
    int after = 0;
    for (const QAbstractItemView* grid : grids) after = std::max(after, columnsBeyondEdge(*grid));
    const int gained = window->width() - before;
    if (gained <= 0) return;
    share = std::clamp(double(beyond - after) / gained, 0.05, 1.0);
  }
}

// A file dialog sizes its size and kind columns to the files as they load,
// after it shows: it widens again then, so that the date stays in sight.
void widenAsFilesLoad(QFileDialog* dialog) {
  if (dialog->property(kWidensAsFilesLoad).toBool()) return;
  dialog->setProperty(kWidensAsFilesLoad, true);
  for (const QTreeView* list : dialog->findChildren<QTreeView*>())
    QObject::connect(list->header(), &QHeaderView::sectionResized, dialog, [dialog] {
      if (dialog->isVisible()) widenForColumns(dialog);
    }, Qt::QueuedConnection);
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
          giveOwner(widget);
          bringForward(widget);
          if (auto* files = qobject_cast<QFileDialog*>(widget)) widenAsFilesLoad(files);
          clearMainStrip(widget);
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
            // The window the operator opened comes up in front, over the
            // caller-ID log too, with the keys.
            if (!widget->isVisible() || widget->testAttribute(Qt::WA_ShowWithoutActivating)) return;
            widget->raise();
            widget->activateWindow();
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
        if (isOwnWindow(widget)) {
          widget->setProperty(kSettling, false);
          bringForward(widget);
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
  if (at == frame.topLeft()) return;
  window->move(window->pos() + (at - frame.topLeft()));
  notePlaced(window);
}

QWidget* frontWindow() {
  const auto& order = frontOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (*it && (*it)->isVisible()) return *it;
  QWidget* base = baseWindow();
  return base && base->isVisible() ? base : nullptr;
}

void markBaseWindow(QWidget* window) {
  window->setProperty(kBase, true);
  baseWindow() = window;
}

bool placedByOperator(const QWidget* window) {
  const QVariant placed = window->property(kPlaced);
  return !placed.isValid() || placed.toPoint() != window->pos();
}

void keepClearOfMainStrip(QWidget* window, QPoint fallback) { window->setProperty(kFallback, fallback); }

QRect mainStrip() {
  QWidget* base = baseWindow();
  if (!base || !base->isVisible()) return {};
  const QRect frame = base->frameGeometry();
  int bottom = -1;
  for (const QWidget* bar : base->findChildren<QWidget*>()) {
    if (!qobject_cast<const QMenuBar*>(bar) && !qobject_cast<const QToolBar*>(bar)) continue;
    if (bar->window() != base || !bar->isVisibleTo(base)) continue;
    bottom = std::max(bottom, bar->mapToGlobal(QPoint(0, bar->height() - 1)).y());
  }
  if (bottom < frame.top()) return {};
  return QRect(QPoint(frame.left(), frame.top()), QPoint(frame.right(), bottom));
}

QPoint openingPlace(std::optional<QPoint> saved, QPoint fallback, QSize size, const QRect& strip) {
  const auto hides = [&](QPoint at) { return !strip.isEmpty() && QRect(at, size).intersects(strip); };
  if (saved && !hides(*saved)) return *saved;
  if (!hides(fallback)) return fallback;
  return QPoint(fallback.x(), strip.bottom() + 1);
}

bool placeWorthSaving(const QRect& frame, const QRect& area, const QRect& strip) {
  const bool fits = frame.width() <= area.width() && frame.height() <= area.height();
  return fits && (strip.isEmpty() || !frame.intersects(strip));
}

const QHeaderView* columnHeader(const QAbstractItemView& view) {
  if (const auto* grid = qobject_cast<const QTableView*>(&view)) return grid->horizontalHeader();
  if (const auto* list = qobject_cast<const QTreeView*>(&view); list && !list->isHeaderHidden())
    return list->header();
  return nullptr;
}
