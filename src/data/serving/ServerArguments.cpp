// Parsing pelmor-server's command line; see ServerArguments.h.
#include "data/serving/ServerArguments.h"

#include <QString>
#include <charconv>
#include <optional>

#include "data/serving/LinkSettings.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace data {

// Turns the command line into server settings in two stages: one pass collects the arguments into
// optionals, then the folder is checked and its settings file fills in a port or password not
// given. Options and folder may come in any order, and the last value of a repeated option wins.
// The settings are written only after every check has passed, so a refusal leaves them untouched.
const char kServerUsage[] =
    "사용법: pelmor-server [--address 주소] [--port 포트] [--password 암호] <자료 폴더>\n";

namespace {

xb::Status refused(const QString& reason) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, reason);
}

std::optional<int> portNumber(const std::string& text) {
  int port = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The number must span the whole text: "5000x" stops at the x and is refused, as are an empty
  // text and "70000". Unlike LINKPORT, 0 is accepted.
  if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
    return std::nullopt;
  return port;
}

}  // namespace

xb::Status parseServerArguments(const std::vector<std::string>& args,
                                xb::TableServerSettings* settings) {
  std::optional<std::string> address, password, folder;
  std::optional<int> port;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || arg[0] != '-') {
      if (folder) return refused(QStringLiteral("자료 폴더는 하나만 지정합니다."));
      folder = arg;
      continue;
    }
    if (arg != "--address" && arg != "--port" && arg != "--password")
      return refused(QStringLiteral("알 수 없는 옵션입니다: ") + QString::fromStdString(arg));
    if (i + 1 >= args.size())
      return refused(QStringLiteral("옵션의 값이 없습니다: ") + QString::fromStdString(arg));
    // The next argument is taken whatever it looks like: "--password --port" makes "--port" the
    // password.
    const std::string& value = args[++i];
    if (arg == "--address") {
      address = value;
    } else if (arg == "--password") {
      if (value.empty()) return refused(QStringLiteral("암호가 공백입니다."));
      password = value;
    } else if (!(port = portNumber(value))) {
      return refused(QStringLiteral("포트 번호가 잘못되었습니다: ") +
                     QString::fromStdString(value));
    }
  }
  if (!folder) return refused(QStringLiteral("자료 폴더가 지정되지 않았습니다."));
  std::error_code ec;
  if (!fs::is_directory(*folder, ec))
    return refused(QStringLiteral("자료 폴더가 없습니다: ") + QString::fromStdString(*folder));
  const LinkSettings link = readLinkSettings(paths::resolve(*folder, "LOG"));
  settings->folder = fs::absolute(*folder, ec);
  settings->address = address.value_or("0.0.0.0");
  // value_or tests presence, not value, so an explicit port 0 is kept.
  settings->port = port.value_or(link.port);
  settings->password = password.value_or(link.password);
  settings->logInSalt = link.salt;
  return xb::Status::ok();
}

}  // namespace data
