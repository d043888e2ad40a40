// The cash ledger SLLST.DBF, the shop employees SLCMEM.DBF, the shop
// details SLCOM.DBF, and the tables only the maintenance functions handle:
// SLDM, SLFAM, SLFRONT, SLRASA, SLMS and the yearly planners
// TIME\SL<yyyy>.DBF made from the template TIME\SLTIME.DBF.
// Contracts as in CustomerTables.h, except: SLCOMTableOpen and SLDMTableOpen
// open exclusively and stay exclusive (they fail while anybody else has the
// table open; a table that opens read-only is shared); SLMSTableOpen ends on tag 2 (SLMS02M).
#pragma once

#include <filesystem>

#include "data/tables/TableDef.h"

namespace data {
const TableDef& sllstTable();
const TableDef& slcmemTable();
const TableDef& slcomTable();
const TableDef& sldmTable();
const TableDef& slfamTable();
const TableDef& slfrontTable();
const TableDef& slrasaTable();
const TableDef& slmsTable();
const TableDef& sltimeTable();  // the template's name; yearly tables share it
}  // namespace data

DATA_TABLE_PROCEDURES(SLLST);
DATA_TABLE_PROCEDURES(SLCMEM);
DATA_TABLE_PROCEDURES(SLCOM);
DATA_TABLE_PROCEDURES(SLDM);
DATA_TABLE_PROCEDURES(SLFAM);
DATA_TABLE_PROCEDURES(SLFRONT);
DATA_TABLE_PROCEDURES(SLRASA);
DATA_TABLE_PROCEDURES(SLMS);
// Any path: the template or a yearly planner.
xb::Status SLTIMETableCreate(const std::filesystem::path& dbf);
// Opens the planner of `year` (1000..9999) from the data folder's TIME
// folder, creating it from the template (with the template's rows) when
// missing and building its tag when its index file is missing. Fails with
// InvalidArgument for another year, and with the engine's error when the
// template is missing.
xb::Status SLTIMETableOpen(xb::Table& table, int year, const std::filesystem::path& dataFolder);
xb::Status SLTIMETableCopy(xb::Table& newTable, xb::Table& oldTable);
