// The start-up sequence after the single-instance guard is taken.
#pragma once

#include <string>
#include <vector>

class QApplication;

// The windows that live as long as the program, in their order of creation
// after the main window.
const std::vector<std::string>& longLivedWindowOrder();

// Shows the splash window, creates the main window and the long-lived
// windows, hides the splash, shows the caller-ID log window and runs the
// message loop; returns the exit code.
int runProgram(QApplication& app);
