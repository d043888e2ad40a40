// The start-up sequence after the single-instance guard is taken.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dispatch/callerid/CallerIdStation.h"
#include "shell/WindowRegistry.h"

class AppContext;
class QApplication;
class TFormMain;

// The windows that live as long as the program, in their order of creation
// after the main window.
const std::vector<std::string>& longLivedWindowOrder();

// The program's own wiring: the caller-ID station, the window registry with
// every built window, the main window and the long-lived windows, all made
// with one application context. REQUIRES: a QApplication; `context`
// outlives the program.
class Program {
 public:
  explicit Program(AppContext& context);
  // Frees the long-lived windows, then the main window, then the station.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Creates and shows the main window (which opens the caller-ID ports),
  // settles the operating date of a start before "06:00" and creates the
  // long-lived windows, not shown (the reception desk among them switches
  // the caller-ID popup on and starts its clock).
  void start();
  // Shows the caller-ID log window (after the splash is gone).
  void showLogWindow();

  TFormMain& mainWindow() { return *main_; }
  WindowRegistry& windows() { return windows_; }
  CallerIdStation& station() { return station_; }

 private:
  AppContext& context_;
  CallerIdStation station_;
  WindowRegistry windows_;
  std::unique_ptr<TFormMain> main_;
};

// Makes the data folder of a first start (or tells, in Korean, on the
// standard error and in a box, where it looked and how to prepare one, and
// answers 1), shows the splash window, resolves the folders into the
// application context, starts the program, hides the splash, shows the
// caller-ID log window and runs the message loop; returns the exit code.
int runProgram(QApplication& app, const std::filesystem::path& shippedTemplates);
