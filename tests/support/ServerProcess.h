// A table server over a folder in a child process, for the tests and the
// benchmarks: the client processes of a test or a benchmark reach it on
// loopback.
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "platform/table/Table.h"
#include "platform/table/served/TableServer.h"

// The server's password in the tests and benchmarks.
inline constexpr const char* kTestServerPassword = "pelmor-test";

// The engine's own open: what the server does with a file of no data folder.
xb::Status plainOpen(xb::Table& table, const std::filesystem::path& dbf, xb::OpenMode mode);

// A TableServer over `folder` on a free loopback port, in a child process
// forked at construction (fork it before the other children, so none
// of them holds the server's sockets). The child reports its port through a
// pipe; the object's end stops the server and reaps the child.
class ServerProcess {
 public:
  explicit ServerProcess(const std::filesystem::path& folder,
                         xb::ServedTableOpener opener = plainOpen);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }  // 0: the server did not start
  pid_t pid() const { return pid_; }

 private:
  pid_t owner_;  // the process that forked the server and alone stops it
  pid_t pid_ = -1;
  int port_ = 0;
};
