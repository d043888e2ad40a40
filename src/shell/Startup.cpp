// Start-up sequence: fonts, main window, message loop.
#include "shell/Startup.h"

#include <QApplication>
#include <QFont>
#include <QMainWindow>

int runProgram(QApplication& app) {
  app.setApplicationName(QStringLiteral("pelmor"));
  app.setFont(QFont(QStringLiteral("NanumGothic"), 9));
  QMainWindow main;
  main.setWindowTitle(QStringLiteral("PELMOR 콜택시 배차관리"));
  main.resize(1024, 120);
  main.show();
  return app.exec();
}
