// The settings pelmor-server serves with: its command line over the data
// folder's LOG/SLUSER.INI.
#pragma once

#include <string>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/served/TableServer.h"

namespace data {

// The usage line, in Korean, for --help and for a command line it refuses.
extern const char kServerUsage[];

// `args` (without the program name): [--address A] [--port N] [--password W]
// <data folder>. The port and password not given default to the folder's
// LOG/SLUSER.INI [SERVER] LINKPORT and LINKPASS (readLinkSettings), the
// address to every interface; the log-in's salt is the folder's LINKSALT. Fails (InvalidArgument,
// the reason in Korean) on an unknown option, an option without its value, a port that is not
// 0..65535, no folder or more than one, or a folder that does not exist.
xb::Status parseServerArguments(const std::vector<std::string>& args,
                                xb::TableServerSettings* settings);

}  // namespace data
