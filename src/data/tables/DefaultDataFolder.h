// A data folder ready for a first start: the folder layout and every table,
// each made empty by its own creator. What exists already is left alone.
#pragma once

#include <filesystem>

#include "platform/table/Status.h"

namespace data {

// Makes `folder` (when missing), its sub-folders COIN, TIME, MONTH, DATA,
// IMAGE, LOG, sys, TMP and BackUp, every registered table, the postcode
// directory and the templates of the attendance, cash-book and planner
// tables that are missing, and a random table-server password in
// LOG/SLUSER.INI when it names none. Existing files are never replaced. Fails with an
// IoError naming the folder or the engine's error naming the table; what
// was made before the failure stays.
xb::Status makeDefaultDataFolder(const std::filesystem::path& folder);

}  // namespace data
