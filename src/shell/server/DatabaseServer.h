// Client/server mode: whether this PC's tables go through the database
// server on the PC that holds the data folder.
//
// The mode is configured in the data folder's LOG/SLUSER.INI, section
// [SERVER]: LINKADS "Y" turns it on (nothing in the program writes it);
// LINKPASS and LINKPORT override the server's administrator password and
// port (data/serving/LinkSettings.h). It applies only to a network client:
// the host is the name after the "\\" of the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class AppContext;

struct ServerLogin {
  std::string host;
  int port = 8121;  // LINKPORT
  std::string user = "SYSDBA";
  std::string password;  // LINKPASS, else the server's default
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

// The connector to pelmor-server: logs in within 20 seconds and keeps the
// connection in the application context, where the served tables find it.
class TableServerConnector : public ServerConnector {
 public:
  explicit TableServerConnector(AppContext& app) : app_(app) {}
  // A refusal or an unreachable server answers false (the reason goes to
  // stderr; the operator is told by ConnectDatabaseServer).
  bool connect(const ServerLogin& login) override;
  // Closes the connection: the server drops this PC's tables and locks.
  void disconnect() override;

 private:
  AppContext& app_;
};

// Decides client/server mode at the main window's first showing. A configured
// mode whose connection fails shows "데이타베이스 서버 연결 실패..." and
// answers false; an unconfigured one answers false silently.
bool ConnectDatabaseServer(std::string_view dataFolderText,
                           const std::filesystem::path& dataLogFolder,
                           ServerConnector& connector);
