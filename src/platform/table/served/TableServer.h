// A table server: serves the tables of one data folder to clients over TCP,
// each client cursor a real Table in this process.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/table/Status.h"
#include "platform/table/Table.h"
#include "platform/table/served/ServerLink.h"

namespace xb {

struct TableServerSettings {
  std::filesystem::path folder;  // the data folder it serves
  std::string address = "0.0.0.0";
  int port = kDefaultServerPort;  // 0: any free port (tests), see port()
  std::string password;           // SYSDBA's password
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
  Status start();
  int port() const;  // the bound port
  // Drops every connection (their tables closed, their locks released).
  // A request in progress is finished first: a lock wait lasts at most the
  // lock time-out.
  void stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace xb
