// The table server's child process.
#include "ServerProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace fs = std::filesystem;

xb::Status plainOpen(xb::Table& table, const fs::path& dbf, xb::OpenMode mode) {
  return table.open(dbf, mode);
}

ServerProcess::ServerProcess(const fs::path& folder, xb::ServedTableOpener opener)
    : owner_(getpid()) {
  // The suite logs in often: the server's cheap derivation, below, is taken.
  xb::served::acceptLogInRoundsFrom(xb::served::kFewestLogInRounds);
  int report[2];
  if (pipe(report) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(report[0]);
    // A test killed by its time-out takes its server along.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The server's threads inherit the blocked signal; this thread waits for it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    xb::TableServerSettings settings;
    settings.folder = folder;
    settings.address = "127.0.0.1";
    settings.port = 0;
    settings.password = kTestServerPassword;
    // The suite logs in often: a cheap derivation keeps it fast.
    settings.logInRounds = xb::served::kFewestLogInRounds;
    xb::TableServer server(settings, std::move(opener));
    const int port = server.start() ? server.port() : 0;
    if (write(report[1], &port, sizeof port) != ssize_t(sizeof port) || port == 0) _exit(1);
    close(report[1]);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    _exit(0);
  }
  close(report[1]);
  if (pid_ > 0 && read(report[0], &port_, sizeof port_) != ssize_t(sizeof port_)) port_ = 0;
  close(report[0]);
}

ServerProcess::~ServerProcess() {
  if (pid_ <= 0 || getpid() != owner_) return;
  kill(pid_, SIGTERM);
  // A server that does not stop within seconds is a fault of its own; the
  // test run must still end.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::fprintf(stderr, "the table server did not stop within 5 s\n");
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}
