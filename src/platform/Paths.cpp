// Program and data folders and their Linux mapping; see Paths.h.
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace fs = std::filesystem;

namespace paths {
namespace {

// Turns the folder texts of the settings into local paths. The program folder comes from the
// environment or the running executable; its settings file may name a data folder, whose text is
// then mapped to a Linux path, and names below a folder are matched one component at a time.
// Nothing is cached, so each call reads the environment, the settings file and the disk again.
std::string trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return std::string(s);
}

fs::path executableFolder() {
  std::error_code ec;
  // The kernel keeps this link to the running binary; if it can't be read, the working directory
  // stands in.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

}  // namespace

fs::path programFolder() {
  // A relative $PELMOR_HOME is taken against the working directory once,
  // here: the data folder text built from it is later resolved against the
  // program folder again, which a relative path would apply twice.
  if (const char* home = std::getenv("PELMOR_HOME"); home && *home) {
    std::error_code ec;
    fs::path absolute = fs::absolute(home, ec);
    if (ec) return fs::path(home);
    absolute = absolute.lexically_normal();
    // A trailing slash leaves the path without a file name, so its parent is the same folder
    // without the slash: "/opt/x/" becomes "/opt/x".
    return absolute.has_filename() ? absolute : absolute.parent_path();
  }
  return executableFolder();
}

fs::path programLogFolder() { return resolve(programFolder(), "LOG"); }

std::string serverNameSetting() {
  fs::path log = programLogFolder();
  std::error_code ec;
  if (!fs::is_directory(log, ec)) return {};
  return trimmed(IniFile(resolve(log, "SLUSER.INI")).readString("SERVER", "ServerName", ""));
}

std::string dataFolderText() {
  std::string name = serverNameSetting();
  return name.empty() ? programFolder().string() + "/" : name;
}

fs::path dataFolder() { return localPathOf(dataFolderText()); }

fs::path dataLogFolder() { return resolve(dataFolder(), "LOG"); }

bool isNetworkPath(std::string_view t) { return t.size() >= 2 && t[0] == '\\' && t[1] == '\\'; }

bool givenWithDriveLetter(std::string_view t) {
  if (isNetworkPath(t)) return false;
  // Setting bit 0x20 folds an ASCII letter to lower case, so "D:" and "d:" both pass.
  return (!t.empty() && t[0] == '/') ||
         (t.size() >= 2 && t[1] == ':' && ((t[0] | 0x20) >= 'a' && (t[0] | 0x20) <= 'z'));
}

fs::path localPathOf(std::string_view text) {
  std::string t = trimmed(text);
  if (isNetworkPath(t)) {
    const char* root = std::getenv("PELMOR_NET_ROOT");
    return resolve(fs::path(root && *root ? root : "/mnt"), std::string_view(t).substr(2));
  }
  // The drive letter is dropped, so every drive maps to the one root: "D:\WORK\A" becomes
  // "/WORK/A".
  if (t.size() >= 2 && t[1] == ':') return resolve("/", std::string_view(t).substr(2));
  if (!t.empty() && t[0] == '/') return resolve("/", t);
  return resolve(programFolder(), t);
}

bool onProgramDrive(const fs::path& folder) {
  struct stat a {}, b {};
  if (::stat(folder.c_str(), &a) != 0 || ::stat(programFolder().c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev;
}

fs::path resolve(const fs::path& folder, std::string_view relative) {
  fs::path out = folder;
  size_t i = 0;
  // The bound lets the index reach the length, where an empty last part is skipped. An empty name
  // thus returns the folder itself.
  while (i <= relative.size()) {
    size_t j = relative.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = relative.size();
    std::string part(relative.substr(i, j - i));
    i = j + 1;
    if (part.empty() || part == ".") continue;
    std::error_code ec;
    fs::path exact = out / part;
    // An exact spelling wins without a scan. Otherwise the first entry listed that differs only in
    // case is taken, and if none does the given spelling stays.
    if (part != ".." && !fs::exists(exact, ec) && fs::is_directory(out, ec)) {
      for (const auto& entry : fs::directory_iterator(out, ec)) {
        if (cp949::equalsIgnoreCase(entry.path().filename().string(), part)) {
          exact = entry.path();
          break;
        }
      }
    }
    out = exact;
  }
  return out;
}

fs::path programFile(std::string_view relative) { return resolve(programFolder(), relative); }

}  // namespace paths
