// What the trip history windows of a customer, a partner shop and a driver
// share: the grid columns (one description of the closed-trip fields, each
// window naming the ones it shows in its order) and the cursor limited to
// one key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/grids/TableModel.h"
#include "platform/table/Table.h"

enum class TripHistoryOf { Customer, Shop, Driver };

std::vector<TableColumn> tripHistoryColumns(TripHistoryOf who);

// Opens `drh` from `folder` in the order of `tag`, limited to `key`, and
// gives the latest trip's record number (0 for none).
xb::Status openTripScope(xb::Table& drh, const std::filesystem::path& folder, const char* tag,
                         const std::string& key, uint32_t* latest);
