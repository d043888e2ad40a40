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
#include <string>

#include "data/tables/TableDef.h"

namespace data {
const TableDef& drmTable();
const TableDef& drsTable();

// The customer search text SLM55: name, vehicle, telephone and mobile
// joined, every blank and "-" removed. The duplicate-telephone check of the
// card searches it, so the card's save and the copier build it alike.
std::string customerSearchKey(const std::string& name, const std::string& vehicle,
                              const std::string& phone, const std::string& mobile);
}  // namespace data

DATA_TABLE_PROCEDURES(DRM);
DATA_TABLE_PROCEDURES(DRS);
