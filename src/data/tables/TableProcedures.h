// The three procedures every table has, written once over its description
// (TableDef.h): the creator, the open procedure and the migration copier.
// Each table's named procedures (DRMTableCreate, ...) are thin wrappers over these.
#pragma once

#include <filesystem>
#include <string_view>

#include "data/tables/TableDef.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

// Creates an empty table at `dbf` with the description's layout and
// capacity (and its memo file when the layout has a memo field). No index
// is made. Fails, writing nothing, when the file cannot be made.
xb::Status createTable(const TableDef& def, const std::filesystem::path& dbf);

// The index file beside a table file: the same name with ".NSX", matched
// without regard to case.
std::filesystem::path indexPathOf(const std::filesystem::path& dbf);

// Opens the table file `dbf` into `table` (closing what it held), after
// rolling back units of work of its folder abandoned by a dead process
// (recoverAbandonedUnits; its failure fails the open):
// - Shared use: when the index file is missing, opens exclusively and builds
//   every tag in order; then opens shared and selects the description's order.
// - Exclusive use: opens exclusively, builds the tags when the index file is
//   missing, selects the order and stays exclusive.
// - Plain: opens shared in natural order; builds nothing.
// A table that opens read-only (Table::isReadOnly()) builds no tags either:
// without its index file it is read in natural order.
// Fails with the engine's error (missing file, table held by another user
// while tags must be built). A tag build that fails removes the half-built
// index file, so the next open builds it again.
xb::Status openTableFile(const TableDef& def, xb::Table& table, const std::filesystem::path& dbf);
// openTableFile on the description's file in `folder`.
xb::Status openTable(const TableDef& def, xb::Table& table, const std::filesystem::path& folder);

// Opens a table made from a template in `folder` (attendance months, cash
// book months, planner years): when `tableName` does not exist there, the
// template `templateName` (which must exist) is copied to it with its rows;
// then the table is opened as openTableFile says. A table that appears
// meanwhile (another PC made it first) is never replaced.
xb::Status openFromTemplate(const TableDef& def, xb::Table& table,
                            const std::filesystem::path& folder, std::string_view templateName,
                            std::string_view tableName);

// Appends to `newTable` one row per row of `oldTable` (natural order,
// deleted rows skipped), converted by the description's copy plan.
// REQUIRES: both open; `newTable` has the description's layout.
// A value that does not fit its new field fails the copy with the engine's
// error (the caller keeps the old table's copy); the rows before it stay.
// A new table held exclusively without tags takes the rows in blocks
// (xb::BulkAppend), to the same bytes.
xb::Status copyTable(const TableDef& def, xb::Table& newTable, xb::Table& oldTable);

// A memo's text as a copier carries it: a damaged one keeps the bytes the
// memo file still holds of it (the maintenance runs list such rows).
std::string memoToCarry(const xb::Table& oldTable, const std::string& field);

// The folder to name in the memo-loss notice for an old table: the nearest
// folder named OLD... above it (the dated copy folder), else its own folder.
std::filesystem::path copyFolderOf(const std::filesystem::path& oldDbf);

}  // namespace data

// Defines the three procedures DATA_TABLE_PROCEDURES(NAME) declares over the
// description `def()`; used at global scope in the table's source file.
#define DATA_TABLE_PROCEDURES_OVER(NAME, def)                                         \
  xb::Status NAME##TableCreate(const std::filesystem::path& dbf) {                    \
    return data::createTable(data::def(), dbf);                                       \
  }                                                                                   \
  xb::Status NAME##TableOpen(xb::Table& table, const std::filesystem::path& folder) { \
    return data::openTable(data::def(), table, folder);                               \
  }                                                                                   \
  xb::Status NAME##TableCopy(xb::Table& newTable, xb::Table& oldTable) {              \
    return data::copyTable(data::def(), newTable, oldTable);                          \
  }
