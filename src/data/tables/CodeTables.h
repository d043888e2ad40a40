// The code lists SLWITH.DBF (no index, one column per list) and the postcode
// directory POSTCODE.DBF: descriptions and their creator, open procedure and
// migration copier (contracts as in CustomerTables.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/tables/TableDef.h"

namespace data {
const TableDef& slwithTable();
const TableDef& postcodeTable();
// A code-list entry without the list number an older version put in front
// ("01.택시" -> "택시", "A.택시" -> "택시").
std::string withoutListNumber(std::string_view entry);
}  // namespace data

DATA_TABLE_PROCEDURES(SLWITH);
DATA_TABLE_PROCEDURES(POSTCODE);
