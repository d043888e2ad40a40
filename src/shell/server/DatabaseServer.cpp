// Client/server mode decisions; see DatabaseServer.h.
#include "shell/server/DatabaseServer.h"

#include <QTcpSocket>

#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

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
  ServerLogin login;
  login.host = std::string(rest.substr(0, end));
  login.password = settings.readString("SERVER", "LINKPASS", "");
  return login;
}

bool NoTableServerConnector::connect(const ServerLogin& login) {
  QTcpSocket socket;
  socket.connectToHost(QString::fromStdString(login.host), static_cast<quint16>(login.port));
  socket.waitForConnected(3000);
  socket.abort();
  return false;
}

bool ConnectDatabaseServer(std::string_view folder, const fs::path& dataLogFolder,
                           ServerConnector& connector) {
  std::optional<ServerLogin> login = serverLoginFor(folder, dataLogFolder);
  if (!login) return false;
  if (connector.connect(*login)) return true;
  ShowError(QStringLiteral("데이타베이스 서버 연결 실패\r\r네트워크 또는 전산 관리자 확인 요망"));
  return false;
}
