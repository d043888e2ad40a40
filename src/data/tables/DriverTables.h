// The driver table DRN.DBF, the route-fare table DRC.DBF, the reception
// counters DRL.DBF and the maintenance-only tables DRT.DBF and DRA.DBF:
// descriptions and their creator, open procedure and migration copier
// (contracts as in CustomerTables.h).
#pragma once

#include <filesystem>

#include "data/tables/TableDef.h"

namespace data {
const TableDef& drnTable();
const TableDef& drcTable();
const TableDef& drlTable();
const TableDef& drtTable();
const TableDef& draTable();
}  // namespace data

DATA_TABLE_PROCEDURES(DRN);
DATA_TABLE_PROCEDURES(DRC);
// A rebuilt counter table starts empty: its copier carries nothing.
DATA_TABLE_PROCEDURES(DRL);
DATA_TABLE_PROCEDURES(DRT);
DATA_TABLE_PROCEDURES(DRA);
