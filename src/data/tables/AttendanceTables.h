// The attendance tables: the template MONTH\DRMON.DBF and one table per
// month MONTH\M<yyyymm>.DBF made from it, one row per driver with a group of
// fields per day; and the procedures the system check uses on the MONTH
// folder. `dataFolder` is the data folder (the MONTH folder lies inside).
#pragma once

#include <filesystem>
#include <string_view>

#include "data/tables/TableDef.h"

namespace data {
// The attendance layout and the 32 tags of a monthly table.
const TableDef& drmonTable();
// True for a month text "yyyymm" of six digits with a month 01..12.
bool isMonthText(std::string_view yyyymm);
}  // namespace data

xb::Status DRMONTableCreate(const std::filesystem::path& dbf);
// Opens the attendance table of month `yyyymm`, creating it from the
// template (with the template's rows) when missing and building its tags
// when its index file is missing; ends shared on tag 1 (DRMON02).
// Fails with InvalidArgument for a bad month text (nothing created), and
// with the engine's error when the template is missing.
xb::Status DRMONTableOpen(xb::Table& table, std::string_view yyyymm,
                          const std::filesystem::path& dataFolder);
xb::Status DRMONTableCopy(xb::Table& newTable, xb::Table& oldTable);

// When `fileName` exists in the MONTH folder, opens it (no tag built);
// otherwise leaves `table` as it was and answers ok.
xb::Status MONTHFileOpen(xb::Table& table, std::string_view fileName,
                         const std::filesystem::path& dataFolder);
// Packs the MONTH folder's table `fileName` under exclusive use and leaves
// `table` closed. A missing file fails with NotFound and touches nothing.
xb::Status MONTHFilePack(xb::Table& table, std::string_view fileName,
                         const std::filesystem::path& dataFolder);
// Creates the template MONTH\DRMON.DBF when it does not exist (and the
// MONTH folder with it).
xb::Status MONTHTemplateCreate(const std::filesystem::path& dataFolder);
