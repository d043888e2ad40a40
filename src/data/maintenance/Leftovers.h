// What a killed or cut-off run leaves behind, removed at the next start or
// system check: a table's temporary copy (<table>.DBF.tmpNNNN, also of its
// .SMT and .NSX), a memo file set aside by a pack (<table>.SMT.new) and the
// restore's unpacked members (TMP/RESTORE/*).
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

// The lock a running restore holds over TMP/RESTORE of `dataFolder`: the
// file TMP/RESTORE/LOCK, which goes with the folder.
std::filesystem::path restoreLockPath(const std::filesystem::path& dataFolder);
// Takes that lock (making the folder and the file when missing). Fails
// with NotExclusive while another restore holds it.
xb::Status holdRestoreLock(const std::filesystem::path& dataFolder, FileHold* hold);

// Removes the leftovers of `dataFolder` and of its COIN, TIME, DATA and
// MONTH folders that nobody holds; answers the files removed.
std::vector<std::filesystem::path> removeLeftovers(const std::filesystem::path& dataFolder);

}  // namespace data
