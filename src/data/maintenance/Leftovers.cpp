// Leftovers of killed runs; see Leftovers.h.
#include "data/maintenance/Leftovers.h"

#include <stdlib.h>

#include <algorithm>
#include <string_view>

#include "data/maintenance/MoveList.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace data {

namespace {

const char* const kTableFolders[] = {"COIN", "TIME", "DATA", "MONTH"};

// True for "123" and "123-456": the process, and the random part the
// engine's temporary names carry now.
bool isTemporarySuffix(const std::string& text) {
  const size_t dash = text.find('-');
  auto digits = [](std::string_view part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (dash == std::string::npos) return digits(text);
  return digits(std::string_view(text).substr(0, dash)) &&
         digits(std::string_view(text).substr(dash + 1));
}

// "<base>.DBF.TMP123" or "<base>.DBF.TMP123-456" (also .SMT, .NSX) ->
// "<base>"; empty when it is not a temporary copy.
std::string baseOfTemporary(const std::string& name) {
  const std::string upper = cp949::upperAscii(name);
  size_t tmp = upper.rfind(".TMP");
  if (tmp == std::string::npos || !isTemporarySuffix(upper.substr(tmp + 4))) return {};
  for (const char* ext : {".DBF", ".SMT", ".NSX"})
    if (upper.substr(0, tmp).ends_with(ext)) return name.substr(0, tmp - 4);
  return {};
}

// "<base>.SMT.NEW" -> "<base>"; empty otherwise.
std::string baseOfMemoAside(const std::string& name) {
  return cp949::upperAscii(name).ends_with(".SMT.NEW") ? name.substr(0, name.size() - 8)
                                                       : std::string();
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Removes `file` when nobody holds it; true when removed.
bool removeUnheld(const fs::path& file) {
  FileHold own;
  if (!own.hold(file, true)) return false;
  std::error_code ec;
  return fs::remove(file, ec);
}

void sweepFolder(const fs::path& folder, std::vector<fs::path>* removed) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    if (std::string base = baseOfTemporary(name); !base.empty()) {
      const fs::path table = paths::resolve(folder, base + ".DBF");
      FileHold tableHold;  // nobody has the table open: no pack writes it
      if (present(table) && !tableHold.hold(table, true)) continue;
      if (removeUnheld(file)) removed->push_back(file);
    } else if (std::string base2 = baseOfMemoAside(name); !base2.empty()) {
      const fs::path table = paths::resolve(folder, base2 + ".DBF");
      if (!present(table)) {
        if (removeUnheld(file)) removed->push_back(file);
        continue;
      }
      // The engine's exclusive open puts a memo file of this table in
      // place; what is still aside afterwards belongs to no table.
      xb::Table owner;
      if (!owner.open(table, xb::OpenMode::Exclusive)) continue;
      if (present(file) && removeUnheld(file)) removed->push_back(file);
    }
  }
}

// A staging folder of a restore: TMP/RESTORE (of earlier versions) or
// TMP/RESTORE.XXXXXX.
bool isStagingFolder(const fs::directory_entry& entry) {
  std::error_code ec;
  const std::string name = entry.path().filename().string();
  return entry.is_directory(ec) && (name == "RESTORE" || name.rfind("RESTORE.", 0) == 0);
}

// A temporary file of an atomic write (AtomicFile.h): "<name>.tmp.XXXXXX".
bool isTemporaryWrite(const fs::directory_entry& entry) {
  std::error_code ec;
  const std::string name = entry.path().filename().string();
  const size_t tmp = name.rfind(".tmp.");
  return entry.is_regular_file(ec) && tmp != std::string::npos && tmp + 11 == name.size();
}

// What the switching runs leave in TMP when killed: their staging folders
// (unless a move list still needs them) and the temporary files of their
// atomic writes (a move list, the finished mark; the marks of earlier
// versions). Every writer of those holds the restore lock, so while this
// sweep holds it nothing there is being written, however young.
void sweepSwitchLeftovers(const fs::path& data, std::vector<fs::path>* removed) {
  FileHold lock;
  if (!holdRestoreLock(data, &lock)) return;
  if (!present(moveListPath(data)))
    for (const fs::path& file : removeStagingFolders(data)) removed->push_back(file);
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (const auto& entry : fs::directory_iterator(data / "TMP", ec))
    if (isTemporaryWrite(entry)) doomed.push_back(entry.path());
  for (const fs::path& file : doomed)
    if (removeUnheld(file)) removed->push_back(file);
}

}  // namespace

fs::path restoreLockPath(const fs::path& dataFolder) { return dataFolder / "TMP" / "RESTORE.LCK"; }

xb::Status holdRestoreLock(const fs::path& dataFolder, FileHold* hold) {
  const fs::path lock = restoreLockPath(dataFolder);
  std::error_code ec;
  fs::create_directories(lock.parent_path(), ec);
  if (!present(lock)) {
    xb::FileHandle made;
    if (xb::Status s = xb::FileHandle::open(lock, true, &made); !s) return s;
  }
  return hold->hold(lock, true);
}

StagingFolder::StagingFolder(const fs::path& dataFolder) {
  std::error_code ec;
  fs::create_directories(dataFolder / "TMP", ec);
  std::string pattern = (dataFolder / "TMP" / "RESTORE.XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

StagingFolder::~StagingFolder() {
  std::error_code ec;
  if (!path_.empty() && !keep_) fs::remove_all(path_, ec);
}

std::vector<fs::path> removeStagingFolders(const fs::path& dataFolder) {
  std::vector<fs::path> removed;
  std::error_code ec;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(dataFolder / "TMP", ec))
    if (isStagingFolder(entry)) folders.push_back(entry.path());
  for (const fs::path& folder : folders) {
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file(ec)) removed.push_back(it->path());
    fs::remove_all(folder, ec);
  }
  return removed;
}

std::vector<fs::path> removeLeftovers(const fs::path& dataFolder) {
  std::vector<fs::path> removed;
  sweepFolder(dataFolder, &removed);
  for (const char* folder : kTableFolders)
    sweepFolder(paths::resolve(dataFolder, folder), &removed);
  sweepSwitchLeftovers(dataFolder, &removed);
  return removed;
}

}  // namespace data
