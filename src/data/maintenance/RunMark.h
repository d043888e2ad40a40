// The mark a long maintenance run keeps in TMP of the data folder while it
// works, held by the engine's open lock: a mark nobody holds at a start is
// a run killed or cut off, told once then (what happened, what was finished
// or undone) with its leftovers removed. The run records in it the end of
// each phase before the next begins, so the notice says what the folder
// holds, not a guess.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "data/maintenance/FileHold.h"

namespace data {

enum class RunKind { Backup, Restore, PreciseCheck };

class RunMark {
 public:
  RunMark() = default;
  RunMark(const RunMark&) = delete;
  RunMark& operator=(const RunMark&) = delete;
  // Removes the mark: the run ended by itself, well or not.
  ~RunMark() { end(); }

  // Writes the mark of `kind` holding `detail` (the backup's archive, the
  // precise check's copy folder) and holds it. A mark that cannot be
  // written costs the run nothing but the notice after a kill.
  void begin(const std::filesystem::path& dataFolder, RunKind kind, const std::string& detail);
  // Records that the phase `phase` ended (RunPhase below).
  void reached(const char* phase);
  void end();

 private:
  void append(const std::string& line);

  std::filesystem::path file_;
  FileHold hold_;
};

// The phases a mark records.
namespace RunPhase {
// Backup: the archive this run wrote stands at its name.
inline constexpr char kArchiveWritten[] = "ARCHIVE WRITTEN";
// Precise check: every table copied whole into its copy folder.
inline constexpr char kCopied[] = "COPIED";
// Restore, precise check: every file of the move list is in place.
inline constexpr char kMoved[] = "MOVED";
}  // namespace RunPhase

// At start, before the restore's move list is finished: the notices of the
// runs killed since, each mark removed with what its run left behind (a
// backup's unfinished archive, a precise check's copy folder it had not
// finished; the staging folders go with the leftovers).
// A restore or precise check cut off after its move list was written is
// told by the list's own finishing, not here.
std::vector<QString> takeKilledRuns(const std::filesystem::path& dataFolder);

}  // namespace data
