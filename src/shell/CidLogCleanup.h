// The menu's caller-ID log clean-up: keeps only the rows of the operating
// date. It works on the main window's open log table, shared with the other
// PCs, so rows are deleted one by one under their lock and the log is not
// packed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Deletes every row whose DATE differs from `operatingDate` (earlier or
// later). `*removed` counts the rows deleted, also when a row's lock is
// refused; the walk then stops with that failure and the rows already
// deleted stay deleted. A row another PC deleted, or moved to the operating
// date, while the walk reached it is passed over.
xb::Status removeOtherDays(xb::Table& log, const std::string& operatingDate, uint32_t* removed);
