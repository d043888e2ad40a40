// The backup itself, without its window: copies the registered tables and
// the data sub-folders into the staging folder BackUp and packs exactly
// those copies into one archive.
//
// A backup only reads the data folder: the tables are held by the engine's
// locks without being opened as tables (nothing is created, rebuilt or
// removed beside them), and a memo file that is missing refuses the
// backup, naming it, rather than being made.
//
// The copies are raw bytes taken while every table copied is held under its
// table lock, so the archive holds all tables as of one moment (a trip
// moved from DRD to DRH lands in exactly one of them, a row and its memo
// together). The archive is compressed after the locks are let go.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/maintenance/RunProgress.h"
#include "platform/table/Status.h"

namespace data {

// The data sub-folders every backup takes whole, in the order it takes them.
// COIN, TIME and DATA give their .DBF tables (with .SMT), MONTH and IMAGE
// every file.
extern const char* const kBackupFolders[5];

class BackupRun {
 public:
  // `tableNames`: the registry's file texts ("DRM.DBF/SMT"), in order.
  BackupRun(std::filesystem::path dataFolder, std::vector<std::string> tableNames,
            RunProgress& progress);

  // Refuses (checkTarget()) an `archive` it may not write. Creates the staging folder and its
  // sub-folders, copies, and writes the archive at `archive` (an archive of
  // that name stands until the new one is complete and read back). Files
  // that do not exist are passed over. Fails, with the Korean message
  // naming the file, on a missing memo file of a table with memo fields, a
  // busy table (after waiting up to the engine's lock time-out), a failed
  // copy or a failed archive; nothing is archived then.
  xb::Status run(const std::filesystem::path& archive);

  // Fails, with the Korean refusal naming the file, for an `archive` named
  // as a table file (.DBF, .SMT, .NSX), or that stands already as anything
  // but an earlier backup archive (a zip file named .ZIP2, .ZIP or .BZIP):
  // a file the backup takes, a settings file, a template, a picture.
  // Asks nothing and writes nothing, so the window tells it first.
  xb::Status checkTarget(const std::filesystem::path& archive) const;

  // The archive's member names as the last run() wrote them, in order
  // ("DRM.DBF", "COIN/DB202405.DBF", "MONTH/xCIDLOG20240515.DAT").
  const std::vector<std::string>& archived() const { return archived_; }
  // The memo files of tables with memo fields that were missing, archive
  // names as above ("DRH.SMT", "COIN/SLCOIN.SMT"); the run refused them.
  const std::vector<std::string>& missingMemos() const { return missingMemos_; }

 private:
  struct Copy {
    std::filesystem::path from;
    std::string name;  // under the staging folder, '/'-separated
  };
  // The files to copy; `missingMemos` (when given) gets the memo files
  // missing beside tables that declare memo fields.
  std::vector<Copy> plan(std::vector<std::string>* missingMemos) const;
  // Why an archive may not be written at `archive`, or an empty text.
  QString targetProblem(const std::filesystem::path& archive) const;
  // Holds the tables, lists and copies; `copied` gets what was copied.
  xb::Status copyAll(const std::filesystem::path& staging, std::vector<Copy>* copied);

  std::filesystem::path data_;
  std::vector<std::string> tables_;
  RunProgress& progress_;
  std::vector<std::string> archived_;
  std::vector<std::string> missingMemos_;
};

}  // namespace data
