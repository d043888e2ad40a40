// A table server: serves the tables of one data folder to clients over TCP,
// each client cursor a real Table in this process.
#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/table/Status.h"
#include "platform/table/Table.h"
#include "platform/table/served/Protocol.h"
#include "platform/table/served/ServerLink.h"

namespace xb {

// What one server lets its connections hold, so that nobody on the network
// (logged in or not) can shut the others out.
struct TableServerLimits {
  // Connections at once. Fewer when the descriptor limit allows fewer.
  int connections = 200;
  // Of those, half may wait for their log-in and a quarter more only from
  // addresses that logged in within the last day, at most this many from
  // one address. When the places are full a newcomer takes the place of the
  // oldest waiting connection of the stranger address holding the most
  // (served::WaitingRoom).
  int waitingPerAddress = 4;
  // A connection that has not logged in by then is closed.
  std::chrono::milliseconds logInWithin{5000};
  // Tables one connection may hold open.
  int cursorsPerConnection = 64;
  // Bytes the requests of all connections may hold at once, and of those
  // the requests of one address: one party cannot take the others' room.
  uint64_t requestMemory = uint64_t(256) << 20;
  uint64_t requestMemoryPerAddress = uint64_t(64) << 20;
  // A request begun must have arrived whole by then (once logged in; the
  // log-in's own limit bounds what comes before).
  std::chrono::milliseconds frameWithin{30000};
};

struct TableServerSettings {
  std::filesystem::path folder;  // the data folder it serves
  std::string address = "0.0.0.0";
  int port = kDefaultServerPort;  // 0: any free port (tests), see port()
  std::string password;           // SYSDBA's password
  // The salt of the log-in's key, one per data folder (kLogInSaltBytes);
  // empty: a random one for as long as the server runs.
  std::string logInSalt;
  // The rounds of the log-in's key derivation (served::kLogInRounds).
  int logInRounds = served::kLogInRounds;
  TableServerLimits limits = {};
  // Where the server's log lines go (one per line, no newline); none: stderr.
  std::function<void(const QString&)> log = {};
};

// How the server opens a table a client asks for (the program passes the
// data folder's open procedures).
using ServedTableOpener =
    std::function<Status(Table& table, const std::filesystem::path& dbf, OpenMode mode)>;

class TableServer {
 public:
  TableServer(TableServerSettings settings, ServedTableOpener opener);
  ~TableServer();  // stop()
  TableServer(const TableServer&) = delete;
  TableServer& operator=(const TableServer&) = delete;

  // Binds and listens; serves on its own threads (one per connection).
  // Raises the process's descriptor limit as far as it may go first.
  Status start();
  int port() const;  // the bound port
  // Drops every connection (their tables closed, their locks released).
  // A request in progress is finished first; one waiting for a lock gives
  // the wait up within a moment.
  void stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace xb
