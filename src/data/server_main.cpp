// pelmor-server [--address A] [--port N] [--password W] <data folder>: serves
// the tables of one data folder to the office's PCs in client/server mode,
// each opened as a PC on the folder opens it. Runs until SIGINT or SIGTERM.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/serving/FolderTableOpener.h"
#include "data/serving/LinkSettings.h"
#include "data/serving/ServerArguments.h"
#include "platform/Paths.h"
#include "platform/table/Table.h"
#include "platform/table/served/TableServer.h"

namespace {

int signalPipe[2] = {-1, -1};

void onStopSignal(int) {
  const char byte = 1;
  (void)!::write(signalPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(data::kServerUsage, stdout);
    return 0;
  }
  xb::TableServerSettings settings;
  if (xb::Status s = data::parseServerArguments(args, &settings); !s) {
    std::fprintf(stderr, "%s\n%s", s.message().toLocal8Bit().constData(), data::kServerUsage);
    return 2;
  }
  // The settings file holds the password: others may not read it, and the
  // folder keeps one log-in salt.
  const std::filesystem::path logFolder = paths::resolve(settings.folder, "LOG");
  if (const QString mended = data::keepLinkSettingsPrivate(logFolder); !mended.isEmpty())
    std::fprintf(stderr, "pelmor-server: %s\n", mended.toLocal8Bit().constData());
  if (settings.logInSalt.empty()) {
    if (xb::Status s = data::giveOwnLogInSalt(logFolder); !s)
      std::fprintf(stderr, "pelmor-server: %s\n", s.message().toLocal8Bit().constData());
    settings.logInSalt = data::readLinkSettings(logFolder).salt;
  }
  // The same record-lock wait as every PC of the office.
  xb::setLockTimeout(std::chrono::seconds(60));
  xb::TableServer server(settings, data::folderTableOpener());
  if (xb::Status s = server.start(); !s) {
    std::fprintf(stderr, "pelmor-server: %s\n", s.message().toLocal8Bit().constData());
    return 1;
  }
  std::fprintf(stderr, "pelmor-server: %s 을(를) %s:%d 에서 제공합니다.\n",
               settings.folder.string().c_str(), settings.address.c_str(), server.port());
  if (settings.password == data::kDefaultServerPassword) {
    std::fputs(
        "pelmor-server: 경고: 모든 사무실에 같은 기본 암호로 시작했습니다. 자료 폴더의 "
        "LOG/SLUSER.INI [SERVER] LINKPASS 에 이 사무실만의 암호를 두고 서버를 다시 "
        "시작하십시오.\n",
        stderr);
  }

  if (::pipe(signalPipe) != 0) return 1;
  QSocketNotifier stop(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&stop, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  std::signal(SIGPIPE, SIG_IGN);
  const int code = app.exec();
  server.stop();
  std::fputs("pelmor-server: 종료합니다.\n", stderr);
  return code;
}
