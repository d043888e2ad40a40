// The maintenance windows' frame; see MaintenanceDialog.h.
#include "common/KeyPreview.h"
#include "data/maintenance/MaintenanceDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

#include "platform/MessageBoxes.h"

namespace data {

QString serverOnlyNotice(const QString& work, const QString& dataFolderText) {
  return QStringLiteral(
             "이 작업은 서버(Server)에서만 가능합니다.  클라이언트(Client)에서\r"
             "관리프로그램을 완전히 종료하고 서버 컴퓨터위치에서 ") +
         work + QStringLiteral("을\r다시 시도하십시오\r\r") + dataFolderText;
}

MaintenanceDialog::MaintenanceDialog(QWidget* parent) : QDialog(parent) {
  passKeyReleasesToWindow(this);
  gOverall = new QProgressBar(this);
  gOverall->setObjectName(QStringLiteral("gOverall"));
  gOverall->setValue(0);
  lbFile = new QLabel(this);
  lbFile->setObjectName(QStringLiteral("lbFile"));
  gFile = new QProgressBar(this);
  gFile->setObjectName(QStringLiteral("gFile"));
  gFile->setRange(0, 100);
  gFile->setValue(0);
}

void MaintenanceDialog::overall(int position, int maximum) {
  gOverall->setRange(0, maximum);
  // QProgressBar ignores a value outside its range, so the position is capped: overall(12, 10)
  // shows a full gauge instead of leaving the old value standing.
  gOverall->setValue(std::min(position, maximum));
  repaintNow();
}

void MaintenanceDialog::file(const QString& label, int percent) {
  lbFile->setText(label);
  gFile->setValue(std::clamp(percent, 0, 100));
  repaintNow();
}

void MaintenanceDialog::notice(const QString& text) { ShowInfo(text); }

void MaintenanceDialog::repaintNow() {
  // Paint and timer events still get through here, so slots may run in the middle of a run; key
  // and mouse events stay queued.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MaintenanceDialog::runGuarded(const std::function<void()>& work) {
  running_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Undone in a destructor so that a `work` that throws still gives back the cursor and clears
  // running_; with the flag left set, the window would refuse to close from then on.
  struct Restore {
    bool* running;
    ~Restore() {
      QApplication::restoreOverrideCursor();
      *running = false;
    }
  } restore{&running_};
  work();
}

void MaintenanceDialog::keyPressEvent(QKeyEvent* event) {
  if (running_) return;
  QDialog::keyPressEvent(event);
}

void MaintenanceDialog::keyReleaseEvent(QKeyEvent* event) {
  if (running_) return;
  // Function keys end here and do not reach QDialog, whether or not the subclass maps them.
  if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35) {
    functionKey(event->key());
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void MaintenanceDialog::closeEvent(QCloseEvent* event) {
  if (running_) {
    // An ignored close event tells Qt to leave the window open.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void MaintenanceDialog::reject() {
  if (!running_) QDialog::reject();
}

void MaintenanceDialog::done(int result) {
  // QDialog's accept() also ends in done(), so `work` cannot close the window itself; a subclass
  // closes it after runGuarded() has returned.
  if (!running_) QDialog::done(result);
}

}  // namespace data
