// The reception table DRD.DBF, the closed-trip table DRH.DBF and the
// closing records too long for a closed trip's DRH31, CLOSEREC.DBF:
// descriptions and their creator, open procedure and migration copier
// (contracts as in CustomerTables.h).
#pragma once

#include <filesystem>

#include "data/tables/TableDef.h"

namespace data {
const TableDef& drdTable();
const TableDef& drhTable();
// A row holds the trip it belongs to (TRIP: its date and reception number)
// and the record (POSTED). Rows are only appended, never changed or
// removed, so the record number DRH31 names stays the row's through packs
// and copies. Made by the first closing that needs it: its open procedure
// makes it when missing, and a folder without it lacks nothing.
const TableDef& closerecTable();
}  // namespace data

DATA_TABLE_PROCEDURES(DRD);
DATA_TABLE_PROCEDURES(DRH);
DATA_TABLE_PROCEDURES(CLOSEREC);
