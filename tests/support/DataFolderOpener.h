// The table server's opener over a data folder, as the program's server
// opens tables: through the description's open procedure.
#pragma once

#include <functional>
#include <string>

#include "data/tables/TableDef.h"
#include "platform/table/served/TableServer.h"

// Finds the description of a table file name ("DRM.DBF"), or null.
using TableDescriber = std::function<const data::TableDef*(const std::string& fileName)>;

// A described table through data::openTableFile (units abandoned by a dead
// process rolled back, tags built when missing, its order selected; the
// description decides the use, as on a PC), any other file by the engine's
// own open.
xb::ServedTableOpener dataFolderOpener(TableDescriber describe);
// Over the program's registered tables.
xb::ServedTableOpener dataFolderOpener();
