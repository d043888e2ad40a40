// The frame the maintenance windows share (backup, restore, system check):
// the overall gauge, the file label and the file gauge, repainted while a
// run works, and a window that cannot be closed or keyed while it does.
//
// A run repaints through processEvents; without the guard an Esc, Alt+F4 or
// a second F12 would be delivered in the middle of it and close or re-enter
// the window under the run's feet.
#pragma once

#include <QDialog>
#include <functional>

#include "data/maintenance/RunProgress.h"

class QLabel;
class QProgressBar;

namespace data {

// Asks the administrator password; true when granted.
using PasswordCheck = std::function<bool()>;

// The refusal a network client gets: `work` is "백업작업" or "복구작업".
QString serverOnlyNotice(const QString& work, const QString& dataFolderText);

class MaintenanceDialog : public QDialog, public RunProgress {
  Q_OBJECT
 public:
  explicit MaintenanceDialog(QWidget* parent = nullptr);

  QProgressBar* gOverall = nullptr;
  QLabel* lbFile = nullptr;
  QProgressBar* gFile = nullptr;

  // RunProgress: sets the gauges and label and repaints, user input held back.
  void overall(int position, int maximum) override;
  void file(const QString& label, int percent) override;
  // Shows the text in an information box.
  void notice(const QString& text) override;

  bool running() const { return running_; }

 protected:
  // Runs `work` with the hourglass cursor, closing and keys ignored.
  void runGuarded(const std::function<void()>& work);
  // F-keys are handled on key release (the office's habit); a subclass maps them.
  virtual void functionKey(int key) { (void)key; }

  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void done(int result) override;

 private:
  void repaintNow();
  bool running_ = false;
};

}  // namespace data
