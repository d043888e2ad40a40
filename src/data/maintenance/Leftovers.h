// What a killed or cut-off run leaves behind, removed at the next start or
// system check: a table's temporary copy (<table>.DBF.tmpNNNN, also of its
// .SMT and .NSX), a memo file set aside by a pack (<table>.SMT.new), the
// restores' unpacked members (TMP/RESTORE.*/) and a run mark's temporary
// file (TMP/*.RUN.tmp.*).
//
// Only what no process holds goes, judged by the engine's locks: a
// temporary file while its table is held by anybody (another PC's pack
// holds it exclusively) or while the file itself is locked stays; a memo
// file set aside that belongs to its table (a pack stopped between its
// renames) is put in place by the engine's own open, never removed; the
// restore's folder stays while a restore holds its lock or while a move
// list still needs its files.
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
// A new staging folder for one restore's unpacked members
// (TMP/RESTORE.XXXXXX), never one another run used; empty when it cannot be
// made.
std::filesystem::path newStagingFolder(const std::filesystem::path& dataFolder);
// Removes every restore's staging folder of TMP; answers the files removed.
// REQUIRES: the restore lock held and no move list pending.
std::vector<std::filesystem::path> removeStagingFolders(const std::filesystem::path& dataFolder);

// Removes the leftovers of `dataFolder` and of its COIN, TIME, DATA and
// MONTH folders that nobody holds; answers the files removed.
std::vector<std::filesystem::path> removeLeftovers(const std::filesystem::path& dataFolder);

}  // namespace data
