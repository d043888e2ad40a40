// The cash ledger SLLST.DBF, the shop employees SLCMEM.DBF, the shop
// details SLCOM.DBF, and the tables only the maintenance functions handle:
// SLDM, SLFAM, SLFRONT, SLRASA, SLMS and the yearly planners
// TIME\SL<yyyy>.DBF made from the template TIME\SLTIME.DBF.
// Contracts as in CustomerTables.h, except: SLCOMTableOpen and SLDMTableOpen
// open exclusively and stay exclusive (they fail while anybody else has the
// table open); SLMSTableOpen ends on tag 2 (SLMS02M).
#pragma once

#include <filesystem>

#include "data/TableDef.h"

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

xb::Status SLLSTTableCreate(const std::filesystem::path& dbf);
xb::Status SLLSTTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status SLLSTTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status SLCMEMTableCreate(const std::filesystem::path& dbf);
xb::Status SLCMEMTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status SLCMEMTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status SLCOMTableCreate(const std::filesystem::path& dbf);
xb::Status SLCOMTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status SLCOMTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status SLDMTableCreate(const std::filesystem::path& dbf);
xb::Status SLDMTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status SLDMTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status SLFAMTableCreate(const std::filesystem::path& dbf);
xb::Status SLFAMTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status SLFAMTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status SLFRONTTableCreate(const std::filesystem::path& dbf);
xb::Status SLFRONTTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status SLFRONTTableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status SLRASATableCreate(const std::filesystem::path& dbf);
xb::Status SLRASATableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status SLRASATableCopy(xb::Table& newTable, xb::Table& oldTable);

xb::Status SLMSTableCreate(const std::filesystem::path& dbf);
xb::Status SLMSTableOpen(xb::Table& table, const std::filesystem::path& folder);
xb::Status SLMSTableCopy(xb::Table& newTable, xb::Table& oldTable);

// Any path: the template or a yearly planner.
xb::Status SLTIMETableCreate(const std::filesystem::path& dbf);
// Opens the planner of `year` (1000..9999) from the data folder's TIME
// folder, creating it from the template (with the template's rows) when
// missing and building its tag when its index file is missing. Fails with
// InvalidArgument for another year, and with the engine's error when the
// template is missing.
xb::Status SLTIMETableOpen(xb::Table& table, int year, const std::filesystem::path& dataFolder);
xb::Status SLTIMETableCopy(xb::Table& newTable, xb::Table& oldTable);
