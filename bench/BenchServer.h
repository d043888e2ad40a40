// The table server of the benchmarks that measure through it.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchTables.h"
#include "ServerProcess.h"
#include "platform/table/served/ServerLink.h"

// A connection to `server`; ends the benchmark when the server did not
// start or refuses it.
inline std::shared_ptr<xb::ServerLink> connectToBenchServer(const ServerProcess& server) {
  if (server.port() == 0) {
    std::fprintf(stderr, "the table server did not start\n");
    std::exit(1);
  }
  std::shared_ptr<xb::ServerLink> link;
  check(xb::ServerLink::connect("127.0.0.1", server.port(), "SYSDBA", kTestServerPassword,
                                std::chrono::seconds(120), &link),
        "connect");
  return link;
}
