// The customer card table DRM.DBF and the customer statistics table DRS.DBF:
// descriptions and their creator, open procedure and migration copier.
//
// Creators make an empty table at the given path (no index); open
// procedures open the table of `folder` (the data folder the caller gives),
// building its tags when the index file is missing, and end shared on tag 1;
// copiers append one converted row per old row. All report failures as
// xb::Status with the engine's message.
#pragma once

#include <filesystem>

#include "data/tables/TableDef.h"

namespace data {
const TableDef& drmTable();
const TableDef& drsTable();
}  // namespace data

DATA_TABLE_PROCEDURES(DRM);
DATA_TABLE_PROCEDURES(DRS);
