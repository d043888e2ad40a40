// The reception table DRD.DBF and the closed-trip table DRH.DBF:
// descriptions and their creator, open procedure and migration copier
// (contracts as in CustomerTables.h).
#pragma once

#include <filesystem>

#include "data/TableDef.h"

namespace data {
const TableDef& drdTable();
const TableDef& drhTable();
}  // namespace data

xb::Status DRDTableCreate(const std::filesystem::path& dbf);
xb::Status DRDTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status DRDTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status DRHTableCreate(const std::filesystem::path& dbf);
xb::Status DRHTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status DRHTableCopy(xb::Table& newTable, xb::Table& oldTable);
