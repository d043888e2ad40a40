// The mark a start leaves when it finishes a restore another PC's run left
// cut off (the move list of TMP): the tables changed under every PC already
// running, which learns of it from the mark at a moment of its own choosing
// (the main window coming to the front) and tells the office once.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace data {

// Writes a new mark (TMP/RESTORE.END), different from every earlier one.
// A mark that cannot be written costs the start nothing.
void markRestoreFinished(const std::filesystem::path& dataFolder);

// What one running program knows of the mark.
class FinishedRestoreWatch {
 public:
  // Remembers the mark as it stands now: a restore this start finished
  // itself is not told again.
  explicit FinishedRestoreWatch(std::filesystem::path dataFolder);

  // The notice, once, when a start elsewhere finished a cut-off restore
  // since the watch began (or since it last told); empty otherwise.
  QString takeNotice();

 private:
  std::string read() const;

  std::filesystem::path file_;
  std::string seen_;
};

}  // namespace data
