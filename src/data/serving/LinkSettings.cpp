// Reading the table server's port, password and salt; see LinkSettings.h.
#include "data/serving/LinkSettings.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QRandomGenerator>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/table/served/Protocol.h"

namespace data {

namespace {

std::string randomText(int length) {
  // Letters and digits only: the value stays whole in any INI editor.
  static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  std::string text;
  QRandomGenerator* random = QRandomGenerator::system();
  for (int i = 0; i < length; ++i)
    text += kAlphabet[random->bounded(quint32(sizeof kAlphabet - 1))];
  return text;
}

std::string randomSaltText() {
  std::string salt(xb::served::kLogInSaltBytes, '\0');
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  return QByteArray(salt.data(), qsizetype(salt.size())).toHex().toStdString();
}

std::string saltOf(const std::string& text) {
  const QByteArray hex = QByteArray::fromStdString(text);
  const QByteArray bytes = QByteArray::fromHex(hex);
  if (size_t(bytes.size()) != xb::served::kLogInSaltBytes || bytes.toHex() != hex.toLower())
    return {};
  return bytes.toStdString();
}

}  // namespace

LinkSettings readLinkSettings(const std::filesystem::path& dataLogFolder) {
  IniFile ini(paths::resolve(dataLogFolder, "SLUSER.INI"));
  LinkSettings s;
  const int port = ini.readInteger("SERVER", "LINKPORT", s.port);
  if (port >= 1 && port <= 65535) s.port = port;
  // A blank password would let anyone in: it means the default as well.
  if (std::string pass = ini.readString("SERVER", "LINKPASS", ""); !pass.empty()) s.password = pass;
  s.salt = saltOf(ini.readString("SERVER", "LINKSALT", ""));
  return s;
}

namespace {

// Writes what the file lacks of LINKSALT and (with `password`) LINKPASS.
xb::Status giveMissing(const std::filesystem::path& dataLogFolder, bool password) {
  const std::filesystem::path file = paths::resolve(dataLogFolder, "SLUSER.INI");
  // The INI writer makes a new SLUSER.INI owner-only and keeps the mode of
  // one it rewrites: an existing one is made owner-only first.
  keepLinkSettingsPrivate(dataLogFolder);
  IniFile ini(file);
  std::vector<IniEntry> missing;
  if (password && ini.readString("SERVER", "LINKPASS", "").empty())
    missing.push_back({"SERVER", "LINKPASS", randomText(24)});
  if (readLinkSettings(dataLogFolder).salt.empty())
    missing.push_back({"SERVER", "LINKSALT", randomSaltText()});
  if (!missing.empty() && !ini.writeStrings(missing)) {
    return xb::Status::error(
        xb::StatusCode::IoError,
        QStringLiteral("서버 암호를 쓸 수 없습니다: ") + QString::fromStdString(file.string()));
  }
  return xb::Status::ok();
}

}  // namespace

xb::Status giveOwnServerPassword(const std::filesystem::path& dataLogFolder) {
  return giveMissing(dataLogFolder, true);
}

xb::Status giveOwnLogInSalt(const std::filesystem::path& dataLogFolder) {
  return giveMissing(dataLogFolder, false);
}

QString keepLinkSettingsPrivate(const std::filesystem::path& dataLogFolder) {
  const std::filesystem::path file = paths::resolve(dataLogFolder, "SLUSER.INI");
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const mode_t mode = st.st_mode & 07777;
  if ((mode & 077) == 0) return {};
  const QString shown = QString::fromStdString(file.string());
  if (::chmod(file.c_str(), mode & ~mode_t(077)) != 0) {
    return QStringLiteral("%1 을(를) 다른 사용자도 읽을 수 있는데 권한을 고칠 수 없습니다 (%2).")
        .arg(shown)
        .arg(mode, 4, 8, QLatin1Char('0'));
  }
  return QStringLiteral(
             "%1 을(를) 다른 사용자도 읽을 수 있어 소유자만 읽도록 고쳤습니다 (%2 → %3).")
      .arg(shown)
      .arg(mode, 4, 8, QLatin1Char('0'))
      .arg(mode & ~mode_t(077), 4, 8, QLatin1Char('0'));
}

}  // namespace data
