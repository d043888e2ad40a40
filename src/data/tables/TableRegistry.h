// The registry of data-folder tables that the maintenance windows receive:
// the system check every entry with its open, create and copy procedures,
// delete-all the entries it empties with their open procedures, the backup
// the file texts of the tables it archives. Each list keeps the registry's
// order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

struct TableDef;

using TableOpener = xb::Status (*)(xb::Table& table, const std::filesystem::path& folder);
using TableCreator = xb::Status (*)(const std::filesystem::path& dbf);
using TableCopier = xb::Status (*)(xb::Table& newTable, xb::Table& oldTable);

struct TableEntry {
  // The table's file name, followed by "/SMT" when it has a memo file
  // ("DRM.DBF/SMT").
  std::string fileText;
  TableOpener open;
  TableCreator create;
  TableCopier copy;
  // The table's description (layout, copy plan), filled by the registry.
  const TableDef* def = nullptr;
  // Made by the first write that needs it (its open procedure makes it):
  // a missing one is no fault, with nothing to check or empty.
  bool madeWhenNeeded = false;
};

// All 35 entries.
const std::vector<TableEntry>& systemCheckTables();
// The 34 entries without the code lists, which survive a delete-all.
std::vector<TableEntry> deleteAllTables();
// The 33 file texts without the caller-ID log and the day counters.
std::vector<std::string> backupTables();

// The description of the registered table whose file is `fileName` (any
// case), or null.
const TableDef* registeredTable(const std::string& fileName);

// "DRM.DBF/SMT" -> "DRM.DBF".
std::string tableFileOf(const std::string& fileText);

}  // namespace data
