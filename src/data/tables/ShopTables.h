// The partner-shop table SLC.DBF and the older customer table SLM.DBF:
// descriptions and their creator, open procedure (SLC ends on tag 3, the
// shop number; SLM on tag 1) and migration copier (contracts as in
// CustomerTables.h; both copiers show the memo-loss notice when the old
// table had rows but no memo field).
#pragma once

#include <filesystem>
#include <string_view>

#include "data/tables/TableDef.h"

namespace data {
const TableDef& slcTable();
const TableDef& slmTable();
// Whether the shop copier fills an empty second address line with the
// first one: only when run as the office program itself (executable file
// name, any case, "pelmor" or "pelmor.exe").
bool fillsSecondAddressLine(std::string_view executableFileName);
}  // namespace data

DATA_TABLE_PROCEDURES(SLC);
DATA_TABLE_PROCEDURES(SLM);
