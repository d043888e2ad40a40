// Table locks over a set of tables, all taken or none: a run that must copy
// several tables as of one moment (the backup) holds every one of them, and
// never sits on some while waiting a minute for another, which would stall
// the other PCs' writers on the tables it already holds.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/maintenance/FileHold.h"
#include "platform/table/Status.h"

namespace data {

class HeldTables {
 public:
  HeldTables() = default;
  ~HeldTables();  // releases and closes
  HeldTables(const HeldTables&) = delete;
  HeldTables& operator=(const HeldTables&) = delete;

  // Takes each .DBF's open lock shared and its table lock, waiting at most
  // `perTry` for each; when one is busy, lets go of all, pauses and tries
  // again until `patience` has passed. The files are never read as tables
  // (FileHold): nothing beside them is created, rebuilt or removed, and a
  // damaged one is locked all the same and copied as it lies. A missing
  // file is passed over. Fails with LockBusy (message naming the busy
  // table) or NotExclusive (a table held exclusively elsewhere), holding
  // nothing.
  xb::Status hold(const std::vector<std::filesystem::path>& tables,
                  std::chrono::milliseconds patience,
                  std::chrono::milliseconds perTry = std::chrono::milliseconds(250));
  // Lets go of every lock and closes the tables.
  void release();

 private:
  std::vector<std::unique_ptr<FileHold>> held_;
};

}  // namespace data
