// Client/server mode: whether this PC's tables go through the database
// server on the PC that holds the data folder.
//
// The mode is configured in the data folder's LOG/SLUSER.INI, section
// [SERVER]: LINKADS "Y" turns it on (nothing in the program writes it) and
// LINKPASS holds the server's administrator password. It applies only to a
// network client: the host is the name after the "\\" of the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xb {
class Table;
}

struct ServerLogin {
  std::string host;
  int port = 8121;
  std::string user = "SYSDBA";
  std::string password;
};

// The login client/server mode asks for, or nothing when it is not
// configured: no SLUSER.INI in dataLogFolder, LINKADS not "Y", a data folder
// that is not a network path, or one without a "\" after the host name.
std::optional<ServerLogin> serverLoginFor(std::string_view dataFolderText,
                                          const std::filesystem::path& dataLogFolder);

// Opens the connection to the database server.
class ServerConnector {
 public:
  virtual ~ServerConnector() = default;
  // True when the server accepted the login and its tables can be opened.
  virtual bool connect(const ServerLogin& login) = 0;
  virtual void disconnect() = 0;
};

// The connector of this version. It reaches for the host's port, but this
// version has no table server to talk to, so every attempt fails and the PC
// works on its local (shared-folder) tables, as after any failed connection.
class NoTableServerConnector : public ServerConnector {
 public:
  bool connect(const ServerLogin& login) override;
  void disconnect() override {}
};

// Decides client/server mode at the main window's first showing. A configured
// mode whose connection fails shows "데이타베이스 서버 연결 실패..." and
// answers false; an unconfigured one answers false silently.
bool ConnectDatabaseServer(std::string_view dataFolderText,
                           const std::filesystem::path& dataLogFolder,
                           ServerConnector& connector);

// Opens a table through the database server (callers use it only while
// ServerMode is set). The table is closed first; when the server cannot open
// it, "데이타베이스 오픈 에러..." is shown, the table stays closed and the
// answer is false.
bool OpenServerTable(xb::Table& table);
