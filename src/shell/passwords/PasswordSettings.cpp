// Password settings file; see PasswordSettings.h.
#include "shell/passwords/PasswordSettings.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

// Passwords are read from and written to the [PASS] section of SLUSER.INI. Every function opens
// the file anew through one helper and keeps nothing between calls, so a load sees what the file
// holds at that moment.
IniFile settingsIn(const std::filesystem::path& dataLogFolder) {
  return IniFile(paths::resolve(dataLogFolder, "SLUSER.INI"));
}

}  // namespace

PasswordSettings loadPasswords(const std::filesystem::path& dataLogFolder) {
  IniFile ini = settingsIn(dataLogFolder);
  PasswordSettings s;
  s.user = ini.readString("PASS", "PassWord", "");
  s.admin = ini.readString("PASS", "PassBack", "");
  // Only an exact "Y" turns the flag on; a missing key falls back to "Y".
  s.askAtStart = ini.readString("PASS", "PassLogo", "Y") == "Y";
  return s;
}

bool saveUserPassword(const std::filesystem::path& dataLogFolder, const std::string& password,
                      bool askAtStart) {
  IniFile ini = settingsIn(dataLogFolder);
  // PassLogo is written only once PassWord has been, since && stops at the first failure.
  return ini.writeString("PASS", "PassWord", password) &&
         ini.writeString("PASS", "PassLogo", askAtStart ? "Y" : "N");
}

bool saveAdminPassword(const std::filesystem::path& dataLogFolder, const std::string& password) {
  return settingsIn(dataLogFolder).writeString("PASS", "PassBack", password);
}
