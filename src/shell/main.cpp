// Program entry: the single-instance guard, then the main window.
#include <QApplication>

#include "common/KeyReleaseGuard.h"
#include "platform/SingleInstance.h"
#include "shell/startup/QtTranslations.h"
#include "shell/startup/Startup.h"

int main(int argc, char* argv[]) {
  SingleInstanceGuard guard("TOLBEK");
  if (guard.anotherHolds()) return 0;  // already running in this session: end silently
  useKoreanSystemDates();
  QApplication app(argc, argv);
  installKeyReleaseGuard();
  return runProgram(app);
}
