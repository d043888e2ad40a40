// TFormMain, the main window: a strip with the menu and toolbar over an
// optional background picture. It sets the application context's operating
// date, server mode and relay flag, starts the caller-ID path, asks the
// start-up password, opens every other window (handing each the context)
// and brackets the maintenance windows. One class in two files: uMainZOR.cpp
// (its life) and uMainZORMenu.cpp (menu, toolbar and their commands).
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/PcRole.h"
#include "data/maintenance/FinishedRestoreMark.h"
#include "shell/startup/OperatingDate.h"
#include "shell/startup/ReceptionPrecondition.h"

class AppContext;
class CallerIdLink;
class QAction;
class QLabel;
class QMenu;
class ServerConnector;
class WindowRegistry;

struct MainWindowContext {
  AppContext* app = nullptr;          // required; outlives the window
  WindowRegistry* windows = nullptr;  // required
  CallerIdLink* callerId = nullptr;   // null: this PC runs without caller ID
  ServerConnector* server = nullptr;  // null: TableServerConnector
  // Opens DRD.DBF for the system check's precondition.
  ReceptionTableOpener openReceptionTable;
  // Packs a table of the data folder, first removing its rows whose key
  // field comes before a value (ArchivePurgeTable); null: nothing is packed.
  std::function<bool(const std::string& table, const std::string& keyField,
                     const std::string& keyValue, bool exportFirst)>
      purgeTable;
  // Ends the program (the default quits the application).
  std::function<void()> endProgram;
};

class TFormMain : public QMainWindow {
  Q_OBJECT
 public:
  // Creation: places the window, warns on a low screen, sets the operating
  // date to today, loads the background picture and packs the reception
  // table on a PC with a local data folder. The PC's role is the context's.
  explicit TFormMain(MainWindowContext context, QWidget* parent = nullptr);
  ~TFormMain() override;

  const PcRole& role() const;
  bool StartupChecked = false;
  bool StartupPasswordDone = false;

  // The menu item or toolbar button by its object name, or null.
  QAction* menuItem(const QString& objectName) const;

  // Window handlers, public so the start-up sequence and tests can drive
  // them in the order the platform would.
  void FormShow();
  // Also tells of a finished restore (tellFinishedRestore()).
  void FormActivate();
  // The start-up sequence's step right after the first showing: a start
  // before "06:00" moves the operating date to yesterday. It runs once, at
  // start, whatever the window system does with activations; the caption
  // keeps the date it was built with.
  void SettleStartDate();
  // The first painting's start-up login; false when it ended the program.
  bool StartupLogin();

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  // Tells, once, of a cut-off restore another PC's start finished under
  // this one; asked whenever a window of the program comes to the front.
  void tellFinishedRestore();
  void buildMenu();
  void buildToolBar();
  QAction* addItem(QMenu* menu, const char* objectName, const QString& caption, bool available,
                   std::function<void()> command);
  QAction* addModal(QMenu* menu, const char* objectName, const QString& caption,
                    const std::string& window, bool guarded = false);
  QAction* addShown(QMenu* menu, const char* objectName, const QString& caption,
                    const std::string& window);
  void showLongLived(const std::string& window);
  void runMaintenance(const std::string& window, bool closesLogWindow,
                      const std::function<void(int)>& beforeReopen = {});
  void endProgram();

  // Menu commands that do more than open one window.
  void MenuSysDateClick();
  void MenuDayClick();
  void MenuSysTemClick();
  void MenuBackHardClick();
  void MenuCIDPackClick();
  void MenuCIDsetupClick();
  void MenuCorpMainClick();
  void checkAttendance(const QString& message);

  MainWindowContext context_;
  AppContext& app_;
  std::unique_ptr<ServerConnector> ownConnector_;
  data::FinishedRestoreWatch finishedRestore_;
  QLabel* Image1 = nullptr;
  bool shown_ = false;
  bool startDateSettled_ = false;
  bool loginQueued_ = false;
  std::map<QString, QAction*> items_;
};
