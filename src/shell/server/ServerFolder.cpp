// Server-folder settings; see ServerFolder.h.
#include "shell/server/ServerFolder.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// The per-PC settings live in the [SERVER] section of the program folder's own SLUSER.INI, not in
// the data folder they point to. Loading replaces an empty folder name with the program folder,
// and the table check treats a blank one the same way, so an empty name may be stored.
IniFile programSettings() { return IniFile(paths::resolve(paths::programLogFolder(), "SLUSER.INI")); }

}  // namespace

std::string programFolderText() { return paths::programFolder().string() + "/"; }

ServerFolderSettings loadServerFolderSettings() {
  IniFile ini = programSettings();
  ServerFolderSettings s;
  s.serverName = ini.readString("SERVER", "ServerName", "");
  if (s.serverName.empty()) s.serverName = programFolderText();
  s.homePage = ini.readString("SERVER", "HomePageMode", "0") == "1";
  s.autoSave = ini.readString("SERVER", "AutoSaveMode", "1") == "1";
  return s;
}

bool holdsSystemTables(const std::string& serverName) {
  // An empty text and one of only spaces or tabs both give npos here.
  bool blank = serverName.find_first_not_of(" \t") == std::string::npos;
  fs::path folder = paths::localPathOf(blank ? programFolderText() : serverName);
  // With an error code, an unreachable folder answers false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(paths::resolve(folder, "POSTCODE.DBF"), ec);
}

bool saveServerFolderSettings(const ServerFolderSettings& s) {
  IniFile ini = programSettings();
  // The chain stops at the first failed write, so later keys are then left alone.
  return ini.writeString("SERVER", "ServerName", s.serverName) &&
         ini.writeString("SERVER", "HomePageMode", s.homePage ? "1" : "0") &&
         ini.writeString("SERVER", "AutoSaveMode", s.autoSave ? "1" : "0");
}
