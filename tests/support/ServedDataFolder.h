// A served data folder for the tests: a test process opens a described
// table on its route, the server running the table's open procedure.
#pragma once

#include <filesystem>

#include "DataFolderOpener.h"
#include "ServedFolder.h"

// Opens `def`'s table in `folder` on this process's route: the open
// procedure here, or through the server (give it dataFolderOpener()), which
// runs it there.
xb::Status openTable(TableRoutes& routes, const data::TableDef& def, xb::Table& table,
                     const std::filesystem::path& folder);
