// The mark a start (or a run) leaves when it finishes a switch another
// PC's restore or precise check left cut off (the move list of TMP): the
// tables changed under every PC already running, which learns of it from
// the mark at a moment of its own choosing (the main window coming to the
// front) and tells the office once, naming the run that was finished.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

#include "data/maintenance/RunMark.h"

namespace data {

// Writes a new mark (TMP/RESTORE.END) of the finished run's `kind`,
// different from every earlier one. A mark that cannot be written costs
// the start nothing.
void markRestoreFinished(const std::filesystem::path& dataFolder,
                         RunKind kind = RunKind::Restore);

// What one running program knows of the mark.
class FinishedRestoreWatch {
 public:
  // Remembers the mark as it stands now: a restore this start finished
  // itself is not told again.
  explicit FinishedRestoreWatch(std::filesystem::path dataFolder);

  // The notice, once, when a start elsewhere finished a cut-off restore or
  // precise check since the watch began (or since it last told), saying
  // which; empty otherwise.
  QString takeNotice();

 private:
  std::string read() const;

  std::filesystem::path file_;
  std::string seen_;
};

}  // namespace data
