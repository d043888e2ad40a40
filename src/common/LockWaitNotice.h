// Shows the operator that a save waits for another PC: a busy cursor and a
// notice over the active window while the engine waits for a lock, instead
// of a window that looks frozen until the lock time-out.
#pragma once

#include <QPointer>
#include <QString>
#include <chrono>

#include "platform/table/locks/LockWaitWatch.h"

class QLabel;

class LockWaitNotice : public xb::LockWaitWatcher {
 public:
  // Waits shorter than this show nothing.
  static constexpr std::chrono::milliseconds kDelay{300};
  // The notice's object name, for the windows' tests.
  static constexpr const char* kObjectName = "lockWaitNotice";

  // Installs itself for the calling (user-interface) thread's lock waits.
  LockWaitNotice();
  // Puts back the watcher it replaced and takes down a notice still shown.
  ~LockWaitNotice() override;
  LockWaitNotice(const LockWaitNotice&) = delete;
  LockWaitNotice& operator=(const LockWaitNotice&) = delete;

  // Shows the busy cursor and the notice once the wait passed kDelay, and
  // repaints the notice with the seconds waited so far.
  void stillWaiting(std::chrono::milliseconds waited) override;
  void waitEnded() override;

  static QString text(std::chrono::milliseconds waited);

 private:
  void show();
  void place();  // centred in its window, wrapped when the window is narrow

  xb::LockWaitWatcher* replaced_;
  QPointer<QLabel> label_;
  bool busy_ = false;
};
