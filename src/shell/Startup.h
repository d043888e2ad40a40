// The start-up sequence after the single-instance guard is taken.
#pragma once

class QApplication;

// Shows the main window and runs the message loop; returns the exit code.
int runProgram(QApplication& app);
