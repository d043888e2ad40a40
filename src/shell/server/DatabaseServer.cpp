// Client/server mode decisions; see DatabaseServer.h.
#include "shell/server/DatabaseServer.h"

#include <chrono>
#include <cstdio>

#include "common/AppContext.h"
#include "data/serving/LinkSettings.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/table/served/ServerLink.h"

namespace fs = std::filesystem;

namespace {

// The connection's time-out: the log-in and every later reply (a request
// that may wait for a lock waits the lock time-out besides). A server that
// hangs holds a PC no longer than this; a connection that passes it is
// given up, and every later call is told at once.
constexpr std::chrono::milliseconds kServerTimeout{20000};

}  // namespace

std::optional<ServerLogin> serverLoginFor(std::string_view folder, const fs::path& dataLogFolder) {
  fs::path ini = paths::resolve(dataLogFolder, "SLUSER.INI");
  std::error_code ec;
  if (!fs::is_regular_file(ini, ec)) return std::nullopt;
  IniFile settings(ini);
  if (settings.readString("SERVER", "LINKADS", "N") != "Y") return std::nullopt;
  if (!paths::isNetworkPath(folder)) return std::nullopt;
  std::string_view rest = folder.substr(2);
  size_t end = rest.find('\\');
  if (end == std::string_view::npos) return std::nullopt;
  const data::LinkSettings link = data::readLinkSettings(dataLogFolder);
  ServerLogin login;
  login.host = std::string(rest.substr(0, end));
  login.port = link.port;
  login.password = link.password;
  return login;
}

bool TableServerConnector::connect(const ServerLogin& login) {
  std::shared_ptr<xb::ServerLink> link;
  xb::Status s = xb::ServerLink::connect(login.host, login.port, login.user, login.password,
                                         kServerTimeout, &link);
  if (!s) {
    std::fprintf(stderr, "pelmor: %s:%d: %s\n", login.host.c_str(), login.port,
                 s.message().toLocal8Bit().constData());
    return false;
  }
  app_.setServerLink(std::move(link));
  return true;
}

void TableServerConnector::disconnect() {
  if (const auto& link = app_.serverLink()) link->close();
  app_.setServerLink(nullptr);
}

bool ConnectDatabaseServer(std::string_view folder, const fs::path& dataLogFolder,
                           ServerConnector& connector) {
  std::optional<ServerLogin> login = serverLoginFor(folder, dataLogFolder);
  if (!login) return false;
  if (connector.connect(*login)) return true;
  ShowError(QStringLiteral("데이타베이스 서버 연결 실패\r\r네트워크 또는 전산 관리자 확인 요망"));
  return false;
}
