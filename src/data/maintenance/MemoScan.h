// Reads every memo a table's rows point to, so that a memo file cut short
// or damaged is found by the rows it fails, not by an operator opening one
// of them months later.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

// The live rows (row numbers) of the open `table` whose memo in any memo
// field cannot be read whole, read from its files as they stand.
// REQUIRES: nobody writes the table meanwhile (the caller holds it, or it
// is a private copy). Fails only when the rows themselves cannot be read.
xb::Status rowsWithUnreadableMemos(xb::Table& table, std::vector<uint32_t>* rows);

// The rows of one table a check found with a damaged memo.
struct MemoDamage {
  std::string table;  // its file name, as the check shows it
  std::vector<uint32_t> rows;
};
// "DRM.DBF: 3, 17, 25행" for each table, one a line (the first 20 rows of
// each, then how many more).
QString memoDamageLines(const std::vector<MemoDamage>& damage);

// Whether the header of the table file `dbf` declares a memo field, read
// without opening it as a table (which would refuse a missing memo file);
// *stamp (when given) gets the table's stamp.
bool declaresMemoFields(const std::filesystem::path& dbf, uint64_t* stamp = nullptr);

// Makes an empty memo file (of the table's stamp) beside the table file
// `dbf` when its header declares memo fields and the memo file is missing:
// the table opens again, every memo its rows pointed to reading as damaged.
// *made tells whether it did. Fails when the file cannot be made.
xb::Status makeMissingMemoFile(const std::filesystem::path& dbf, bool* made);

}  // namespace data
