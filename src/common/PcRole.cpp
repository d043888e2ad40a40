// Roles of the PC; see PcRole.h.
#include "common/PcRole.h"

#include "platform/Paths.h"

PcRole pcRoleOf(std::string_view dataFolderText) {
  PcRole role;
  role.networkClient = paths::isNetworkPath(dataFolderText);
  role.packsTablesAtStart = paths::givenWithDriveLetter(dataFolderText);
  return role;
}
