// The busy cursor and the "another PC is using it" notice of a lock wait.
#include "common/LockWaitNotice.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace {

// The window the operator works in: the active one, else any shown window.
QWidget* workingWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && !w->isMinimized()) return w;
  }
  return nullptr;
}

}  // namespace

LockWaitNotice::LockWaitNotice() : replaced_(xb::watchLockWaits(this)) {}

LockWaitNotice::~LockWaitNotice() {
  waitEnded();
  xb::watchLockWaits(replaced_);
}

QString LockWaitNotice::text(std::chrono::milliseconds waited) {
  return QStringLiteral("다른 PC가 사용 중입니다. 잠시 기다려 주십시오... (%1초)")
      .arg(waited.count() / 1000);
}

void LockWaitNotice::stillWaiting(std::chrono::milliseconds waited) {
  if (waited < kDelay) return;
  if (!busy_) show();
  if (!label_) return;
  label_->setText(text(waited));
  place();
  // The engine holds the user-interface thread: paint the notice now, not
  // from an event loop that only runs once the wait is over.
  label_->repaint();
}

void LockWaitNotice::show() {
  busy_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QWidget* window = workingWindow();
  if (!window) return;
  label_ = new QLabel(window);
  label_->setObjectName(QLatin1String(kObjectName));
  label_->setFrameStyle(QFrame::Box | QFrame::Plain);
  label_->setMargin(12);
  label_->setAutoFillBackground(true);
  label_->setBackgroundRole(QPalette::ToolTipBase);
  label_->setForegroundRole(QPalette::ToolTipText);
  label_->show();
  label_->raise();
}

void LockWaitNotice::place() {
  QWidget* window = label_->parentWidget();
  const int room = std::max(window->width() - 16, 120);
  label_->setWordWrap(false);
  label_->adjustSize();
  if (label_->width() > room) {  // a small dialog: wrap within it
    label_->setWordWrap(true);
    label_->resize(room, label_->heightForWidth(room));
  }
  label_->move((window->width() - label_->width()) / 2, (window->height() - label_->height()) / 2);
}

void LockWaitNotice::waitEnded() {
  delete label_;
  if (busy_) QApplication::restoreOverrideCursor();
  busy_ = false;
}
