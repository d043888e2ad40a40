// How a shared service opens one of the office's tables: the table's open
// procedure, handed in by the module that knows the tables (the data
// module sits above this one, so the services here cannot name it).
#pragma once

#include <filesystem>
#include <functional>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Opens the table of its kind in `folder` into `table`, building its index
// when missing; answers the engine's error otherwise (SLWITHTableOpen,
// POSTCODETableOpen and their kin have this shape).
using TableOpener =
    std::function<xb::Status(xb::Table& table, const std::filesystem::path& folder)>;
