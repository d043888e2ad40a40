// Start-up sequence; see Startup.h.
#include "shell/Startup.h"

#include <QApplication>
#include <QFont>

#include "common/xModuleArchive.h"
#include "data/TripTables.h"
#include "dispatch/CallerIdStation.h"
#include "shell/WindowRegistry.h"
#include "shell/uLogo.h"
#include "shell/uMainZOR.h"

// Brings the program up and takes it down again. A splash window covers the time in which the main
// window and the long-lived windows are built, then the event loop runs until something quits it.
// One list of names drives both the creation of the long-lived windows and their deletion after
// the loop. The caller-ID station, the registry and the context are locals of the run, and the
// main window reaches the first two through pointers in the context.
const std::vector<std::string>& longLivedWindowOrder() {
  static const std::vector<std::string> order = {
      "TFormDRGuest",  "TFormDRDay",    "TFormDRCIDLOG", "TFormDRDayView", "TFormCoinMain",
      "TFormBankMain", "TFormLentMain", "TFormCardMain", "TFormCorpMain"};
  return order;
}

int runProgram(QApplication& app) {
  app.setApplicationName(QStringLiteral("pelmor"));
  app.setFont(QFont(QStringLiteral("NanumGothic"), 9));
  // The long-lived windows stay hidden until asked for; closing the main
  // window ends the program even while one of them shows.
  app.setQuitOnLastWindowClosed(false);

  auto* splash = new TFormLogo;
  splash->show();
  splash->repaint();
  // The event loop is not running yet, so waiting paint events are handled by hand; otherwise the
  // splash could stay blank while the windows are built.
  QApplication::processEvents();

  CallerIdStation station;
  WindowRegistry windows;
  registerBuiltWindows(windows, station);
  MainWindowContext context;
  context.windows = &windows;
  context.callerId = &station;
  context.openReceptionTable = [](xb::Table& table) { return DRDTableOpen(table); };
  context.purgeTable = [](const std::string& table, const std::string& keyField,
                          const std::string& keyValue, bool exportFirst) {
    return ArchivePurgeTable(table, keyField, keyValue, exportFirst);
  };
  context.endProgram = [] { QApplication::quit(); };
  TFormMain main(context);
  main.show();
  QApplication::processEvents();
  windows.createLongLived(longLivedWindowOrder(), &main);

  splash->hide();
  delete splash;
  if (QWidget* log = windows.longLived("TFormDRCIDLOG")) log->show();
  int code = app.exec();
  // Runs while the main window, the registry and the station still exist. A name without a window
  // gives null, and deleting null does nothing.
  for (const std::string& name : longLivedWindowOrder()) delete windows.longLived(name);
  return code;
}
