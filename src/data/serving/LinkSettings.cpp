// Reading the table server's port and password; see LinkSettings.h.
#include "data/serving/LinkSettings.h"

#include <QRandomGenerator>
#include <QString>

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace data {

LinkSettings readLinkSettings(const std::filesystem::path& dataLogFolder) {
  IniFile ini(paths::resolve(dataLogFolder, "SLUSER.INI"));
  LinkSettings s;
  const int port = ini.readInteger("SERVER", "LINKPORT", s.port);
  if (port >= 1 && port <= 65535) s.port = port;
  // A blank password would let anyone in: it means the default as well.
  if (std::string pass = ini.readString("SERVER", "LINKPASS", ""); !pass.empty()) s.password = pass;
  return s;
}

xb::Status giveOwnServerPassword(const std::filesystem::path& dataLogFolder) {
  const std::filesystem::path file = paths::resolve(dataLogFolder, "SLUSER.INI");
  IniFile ini(file);
  if (!ini.readString("SERVER", "LINKPASS", "").empty()) return xb::Status::ok();
  // Letters and digits only: the value stays whole in any INI editor.
  static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  constexpr int kLength = 24;
  std::string password;
  QRandomGenerator* random = QRandomGenerator::system();
  for (int i = 0; i < kLength; ++i)
    password += kAlphabet[random->bounded(quint32(sizeof kAlphabet - 1))];
  if (!ini.writeString("SERVER", "LINKPASS", password)) {
    return xb::Status::error(
        xb::StatusCode::IoError,
        QStringLiteral("서버 암호를 쓸 수 없습니다: ") + QString::fromStdString(file.string()));
  }
  return xb::Status::ok();
}

}  // namespace data
