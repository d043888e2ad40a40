// The table server's port and password, read by the server to serve and by
// every PC of the office to log in, from the data folder's LOG/SLUSER.INI.
#pragma once

#include <filesystem>
#include <string>

#include "platform/table/Status.h"
#include "platform/table/served/ServerLink.h"

namespace data {

// The administrator password a server has when nothing sets another. It is
// the same in every office: a server started with it says so in its log.
inline constexpr char kDefaultServerPassword[] = "pelmordba";

struct LinkSettings {
  int port = xb::kDefaultServerPort;
  std::string password = kDefaultServerPassword;
};

// [SERVER] LINKPORT and LINKPASS of dataLogFolder's SLUSER.INI; the defaults
// for a missing file or key (or a blank password), and the default port for one that is not a
// port number (1..65535).
LinkSettings readLinkSettings(const std::filesystem::path& dataLogFolder);

// Gives the data folder a password of its own: when dataLogFolder's
// SLUSER.INI names no LINKPASS, writes a new random one there (24 letters
// and digits), where the server and every PC of the office read it. A
// password already set is kept. Fails with an IoError naming the file.
xb::Status giveOwnServerPassword(const std::filesystem::path& dataLogFolder);

}  // namespace data
