// The table server's port and password, read by the server to serve and by
// every PC of the office to log in, from the data folder's LOG/SLUSER.INI.
#pragma once

#include <filesystem>
#include <string>

#include "platform/table/served/ServerLink.h"

namespace data {

// The administrator password a server has when nothing sets another.
inline constexpr char kDefaultServerPassword[] = "pelmordba";

struct LinkSettings {
  int port = xb::kDefaultServerPort;
  std::string password = kDefaultServerPassword;
};

// [SERVER] LINKPORT and LINKPASS of dataLogFolder's SLUSER.INI; the defaults
// for a missing file or key (or a blank password), and the default port for one that is not a
// port number (1..65535).
LinkSettings readLinkSettings(const std::filesystem::path& dataLogFolder);

}  // namespace data
