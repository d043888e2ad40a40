// Reading the table server's port and password; see LinkSettings.h.
#include "data/serving/LinkSettings.h"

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

}  // namespace data
