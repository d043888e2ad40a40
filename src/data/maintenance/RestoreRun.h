// The restore itself, without its window: checks a backup archive, unpacks
// it beside the data folder and puts it in place table by table.
//
// Order of work: every member is judged (ArchiveCheck.h) and the free space
// checked before anything is written; under the restore lock, a move list
// another run left cut off is finished first (or the run refused); all
// members are extracted into a staging folder of this run's own
// (TMP/RESTORE.XXXXXX) with their CRC checked; every table
// member must then open as a table of its name with its memo member
// (TableMemberCheck.h), and every member's place judged (no folder of its
// name, a name and path the file system holds); each table to be
// replaced, and each table of the data folder, COIN, TIME and DATA that has
// an index file, is then held exclusively (none held elsewhere, or nothing
// is replaced); the renames,
// and the removal of every index file of those folders and of a memo file
// the archive does not pair with its table, go through the move list
// (MoveList.h), so each table there builds its tags anew at its next open.
// A refused or failed run leaves the data folder as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/maintenance/FreeSpace.h"
#include "data/maintenance/RunProgress.h"
#include "platform/table/Status.h"

namespace data {

class RestoreRun {
 public:
  // `tableNames`: the registry's file texts of the tables a backup takes.
  RestoreRun(std::filesystem::path dataFolder, std::vector<std::string> tableNames,
             RunProgress& progress);

  // Fails, with a Korean message and the data folder untouched, for an
  // archive that cannot be read or holds anything a backup does not write,
  // too little free space, a damaged member, or a table held elsewhere
  // (all such tables named).
  xb::Status run(const std::filesystem::path& archive);

  // Replaces the file system's own figure (the default) for the data
  // folder: the tests' way to a disk too small for the archive.
  void setFreeSpace(FreeSpace freeSpace) { freeSpace_ = std::move(freeSpace); }

  // Files put in place by the last run.
  int restoredCount() const { return restored_; }
  // The .DBF files of the tables it replaced (their indexes removed).
  const std::vector<std::filesystem::path>& restoredTables() const { return tables_; }

 private:
  std::filesystem::path data_;
  std::vector<std::string> tableNames_;
  RunProgress& progress_;
  FreeSpace freeSpace_;
  int restored_ = 0;
  std::vector<std::filesystem::path> tables_;
};

// Deletes the .NSX of each table in `tables` (a missing one is no
// failure): the main window's clean-up after a restore, which removed them
// already under its holds unless it was cut off.
void DeleteIndexFiles(const std::vector<std::filesystem::path>& tables);

}  // namespace data
