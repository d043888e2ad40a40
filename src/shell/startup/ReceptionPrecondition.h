// What must hold before the system check runs: the reception table's
// unfinished and cancelled rows are cleared, and its DRD33 field is text.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Opens the reception table DRD.DBF of the data folder into a table.
using ReceptionTableOpener = std::function<xb::Status(xb::Table&)>;

// True when the system check may run. A data folder without DRD.DBF passes:
// the system check is the tool that recreates a missing table, so its
// absence must not keep the operator from it. An existing table is opened
// with `open` in natural order, its rows with a blank DRD04 or a DRD20 of
// "Y" are deleted, and it passes when that went through and DRD33 is a
// character field.
bool receptionPreconditionHolds(const std::filesystem::path& dataFolder,
                                const ReceptionTableOpener& open);
