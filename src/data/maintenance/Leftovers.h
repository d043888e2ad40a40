// What a killed or cut-off run leaves behind, removed at the next start or
// system check: a table's temporary copy (<table>.DBF.tmpNNNN or
// .tmpNNNN-NNNN, also of its .SMT and .NSX), a memo file set aside by a
// pack (<table>.SMT.new), the switching runs' staging folders
// (TMP/RESTORE.*/) and the temporary files of their atomic writes in TMP
// (TMP/*.tmp.XXXXXX), however young.
//
// Only what no process holds goes, judged by the engine's locks: a
// temporary file while its table is held by anybody (another PC's pack
// holds it exclusively) or while the file itself is locked stays; a memo
// file set aside that belongs to its table (a pack stopped between its
// renames) is put in place by the engine's own open, never removed; the
// restore's folder and TMP's temporary files stay while a restore or
// precise check holds its lock, the folder also while a move list still
// needs its files.
#pragma once

#include <filesystem>
#include <vector>

#include "data/maintenance/FileHold.h"
#include "platform/table/Status.h"

namespace data {

// The lock a restore holds for its whole run, and whoever finishes a move
// list holds while it does: the file TMP/RESTORE.LCK.
std::filesystem::path restoreLockPath(const std::filesystem::path& dataFolder);
// Takes that lock (making the file when missing). Fails with NotExclusive
// while another process holds it.
xb::Status holdRestoreLock(const std::filesystem::path& dataFolder, FileHold* hold);
// A staging folder of one switching run (a restore's unpacked members, a
// precise check's new tables): TMP/RESTORE.XXXXXX, never one another run
// used. Removed with what it holds when it goes, unless kept for a move
// list that still needs its files.
class StagingFolder {
 public:
  // Makes the folder; path() is empty when it cannot be made.
  explicit StagingFolder(const std::filesystem::path& dataFolder);
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  ~StagingFolder();
  const std::filesystem::path& path() const { return path_; }
  void keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};
// Removes every restore's staging folder of TMP; answers the files removed.
// REQUIRES: the restore lock held and no move list pending.
std::vector<std::filesystem::path> removeStagingFolders(const std::filesystem::path& dataFolder);

// Removes the leftovers of `dataFolder` and of its COIN, TIME, DATA and
// MONTH folders that nobody holds; answers the files removed.
std::vector<std::filesystem::path> removeLeftovers(const std::filesystem::path& dataFolder);

}  // namespace data
