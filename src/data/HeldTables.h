// Table locks over a set of tables, all taken or none: a run that must copy
// several tables as of one moment (the backup) holds every one of them, and
// never sits on some while waiting a minute for another, which would stall
// the other PCs' writers on the tables it already holds.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/table/Table.h"

namespace data {

class HeldTables {
 public:
  HeldTables() = default;
  ~HeldTables();  // releases and closes
  HeldTables(const HeldTables&) = delete;
  HeldTables& operator=(const HeldTables&) = delete;

  // Opens each .DBF shared and takes its table lock, waiting at most
  // `perTry` for each; when one is busy, lets go of all, pauses and tries
  // again until `patience` has passed. A file that does not open as a
  // table (missing, damaged header) is passed over: it is copied as it
  // lies. Fails with LockBusy (message naming the busy table) or
  // NotExclusive (a table held exclusively elsewhere), holding nothing.
  xb::Status hold(const std::vector<std::filesystem::path>& tables,
                  std::chrono::milliseconds patience,
                  std::chrono::milliseconds perTry = std::chrono::milliseconds(250));
  // Lets go of every lock and closes the tables.
  void release();

 private:
  std::vector<std::unique_ptr<xb::Table>> held_;
};

}  // namespace data
