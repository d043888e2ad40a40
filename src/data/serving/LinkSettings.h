// The table server's port, password and log-in salt, read by the server to
// serve and by every PC of the office to log in, from the data folder's
// LOG/SLUSER.INI, a file kept readable by its owner alone.
#pragma once

#include <QString>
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
  // The salt of the log-in's key (its bytes); empty when none is set.
  std::string salt;
};

// [SERVER] LINKPORT, LINKPASS and LINKSALT of dataLogFolder's SLUSER.INI;
// the defaults for a missing file or key (or a blank password), the default
// port for one that is not a port number (1..65535), no salt for one that
// is not 32 hexadecimal digits.
LinkSettings readLinkSettings(const std::filesystem::path& dataLogFolder);

// Gives the data folder a password and a log-in salt of its own: what
// dataLogFolder's SLUSER.INI lacks of LINKPASS (24 random letters and
// digits) and LINKSALT is written there, where the server and every PC of
// the office read it; what is set is kept. The file is left readable by its
// owner alone (keepLinkSettingsPrivate). Fails with an IoError naming the
// file.
xb::Status giveOwnServerPassword(const std::filesystem::path& dataLogFolder);

// Gives the data folder a log-in salt of its own when its SLUSER.INI has
// none, as giveOwnServerPassword() does, leaving the password as it is.
xb::Status giveOwnLogInSalt(const std::filesystem::path& dataLogFolder);

// Makes dataLogFolder's SLUSER.INI readable and writable by its owner alone
// when others may read or write it; the Korean line telling what it mended
// (empty when the file was right or is missing).
QString keepLinkSettingsPrivate(const std::filesystem::path& dataLogFolder);

}  // namespace data
