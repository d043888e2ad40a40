// The shop sales tables PLMM.DBF, PLYQ.DBF, PLYH.DBF, PLYY.DBF (one layout,
// creator and copier shared by the four) and the caller-ID log CIDLOG.DBF
// (no index; opened in arrival order; a rebuilt log starts empty).
// Contracts as in CustomerTables.h.
#pragma once

#include <filesystem>

#include "data/tables/TableDef.h"

namespace data {
// The shop sales description for one of the four files ("PLMM.DBF", ...).
const TableDef& plTable(const std::string& fileName);
const TableDef& cidlogTable();
}  // namespace data

xb::Status PLTableCreate(const std::filesystem::path& dbf);
xb::Status PLTableCopy(xb::Table& newTable, xb::Table& oldTable);
xb::Status PLMMTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status PLYQTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status PLYHTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status PLYYTableOpen(xb::Table& table, const std::filesystem::path& folder);

DATA_TABLE_PROCEDURES(CIDLOG);
