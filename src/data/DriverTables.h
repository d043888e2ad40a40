// The driver table DRN.DBF, the route-fare table DRC.DBF, the reception
// counters DRL.DBF and the maintenance-only tables DRT.DBF and DRA.DBF:
// descriptions and their creator, open procedure and migration copier
// (contracts as in CustomerTables.h).
#pragma once

#include <filesystem>

#include "data/TableDef.h"

namespace data {
const TableDef& drnTable();
const TableDef& drcTable();
const TableDef& drlTable();
const TableDef& drtTable();
const TableDef& draTable();
}  // namespace data

xb::Status DRNTableCreate(const std::filesystem::path& dbf);
xb::Status DRNTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status DRNTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status DRCTableCreate(const std::filesystem::path& dbf);
xb::Status DRCTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status DRCTableCopy(xb::Table& newTable, xb::Table& oldTable);

// A rebuilt counter table starts empty: its copier carries nothing.
xb::Status DRLTableCreate(const std::filesystem::path& dbf);
xb::Status DRLTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status DRLTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status DRTTableCreate(const std::filesystem::path& dbf);
xb::Status DRTTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status DRTTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status DRATableCreate(const std::filesystem::path& dbf);
xb::Status DRATableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status DRATableCopy(xb::Table& newTable, xb::Table& oldTable);
