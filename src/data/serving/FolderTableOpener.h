// How pelmor-server opens a table a client asks for: as a PC on the data
// folder would, so that a served table and a local one behave alike.
#pragma once

#include "platform/table/served/TableServer.h"

namespace data {

// A registered table of the data folder (DRM.DBF, ...) opens through its
// open procedure (recovery of abandoned units, tags built when missing, the
// table's order selected); exclusive use keeps it exclusive. Any other .DBF
// (a month table) opens with the plain engine open in `mode`.
xb::ServedTableOpener folderTableOpener();

}  // namespace data
