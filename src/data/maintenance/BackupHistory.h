// The history of backups made from this PC: the file ZIP2LOG.TMP in the
// program folder, a three-field table, newest row first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/table/Status.h"

namespace data {

// One backup. Texts are CP949, cut to their widths on character boundaries.
struct BackupRecord {
  std::string dateTime;  // "YYYY.MM.DD HH:NN" (16)
  std::string userName;  // the computer's network name (10)
  std::string dir;       // the archive's full name (100)
};

class BackupHistory {
 public:
  // At most this many rows after a backup is added.
  static constexpr size_t kMaxRows = 51;

  explicit BackupHistory(std::filesystem::path file) : file_(std::move(file)) {}

  // Reads the file, newest first. A missing file gives an empty history;
  // one that does not read as the history (damaged, foreign) is renamed to
  // ZIP2LOG.BAD beside it and the history starts empty: the backup must
  // not be refused over its own log.
  void load();
  const std::vector<BackupRecord>& rows() const { return rows_; }

  // Drops the oldest row while more than kMaxRows - 1 are held, puts
  // `record` first, and writes the whole history: a new file is built
  // beside it and renamed over it, so a failure leaves the old file whole.
  xb::Status add(const BackupRecord& record);

 private:
  std::filesystem::path file_;
  std::vector<BackupRecord> rows_;
};

}  // namespace data
