// The normal check of the system check, without its window: every
// registered table (and the postcode table on request), the monthly cash
// books and the yearly planners are packed and given a fresh index; the
// MONTH tables lose their index and are packed; the DATA tables are tested.
//
// Every memo of every table is read first, and the rows whose memo cannot
// be read whole are reported (memoDamage()).
//
// One exclusive open per table: the table is held while it is packed (the
// pack rewrites its index from the rows) and while an index is deleted, so
// no other PC slips in between a test and the work, and no index is ever
// deleted from under another PC's open table. Only where the index file is
// missing does the table's own open procedure build its tags afterwards.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/maintenance/MemoScan.h"
#include "data/maintenance/RunProgress.h"
#include "data/tables/TableRegistry.h"

namespace data {

class NormalCheck {
 public:
  NormalCheck(std::filesystem::path dataFolder, std::vector<TableEntry> tables, bool withPostcode,
              RunProgress& progress);

  // True when nothing was recorded. After the first problem the later
  // tables are left as they are (missing ones still recorded).
  bool run();
  // Names of the files found missing or in use, or whose pack or open
  // failed, in the order found.
  const std::vector<std::string>& problems() const { return problems_; }
  // An engine error that ended the run (a failed pack or open), or empty.
  const QString& failure() const { return failure_; }
  // The rows whose memo could not be read whole, per table, found before
  // each table was packed (the pack keeps what the memo file still holds).
  const std::vector<MemoDamage>& memoDamage() const { return memoDamage_; }

 private:
  enum class Work { Pack, Test };
  using Reopen = std::function<xb::Status(xb::Table&)>;
  void check(const std::filesystem::path& dbf, const std::string& shown, Work work,
             const Reopen& reopen);

  std::filesystem::path data_;
  std::vector<TableEntry> tables_;
  bool withPostcode_;
  RunProgress& progress_;
  std::vector<std::string> problems_;
  QString failure_;
  std::vector<MemoDamage> memoDamage_;
  int step_ = 0;
  int maximum_ = 0;
};

}  // namespace data
