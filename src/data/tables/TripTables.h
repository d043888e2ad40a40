// The reception table DRD.DBF and the closed-trip table DRH.DBF:
// descriptions and their creator, open procedure and migration copier
// (contracts as in CustomerTables.h).
#pragma once

#include <filesystem>

#include "data/tables/TableDef.h"

namespace data {
const TableDef& drdTable();
const TableDef& drhTable();
}  // namespace data

DATA_TABLE_PROCEDURES(DRD);
DATA_TABLE_PROCEDURES(DRH);
