// Which archive members a restore may write: only the regular files a
// backup writes. Anything else (a path leaving the data folder, a drive or
// '\' in the name, a link, a name that decodes in no code page, a name
// longer than a folder holds or with control characters, an encrypted
// member, two names equal but for case, a file the backup never takes)
// refuses the whole archive before one byte is written.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/ZipArchive.h"

namespace data {

// One member to write: where it goes, relative to the data folder.
struct RestoreItem {
  size_t index;        // in the archive
  std::string folder;  // "" (the data folder) or COIN, TIME, DATA, MONTH, IMAGE
  std::string file;    // the file's name
};

struct ArchivePlan {
  std::vector<RestoreItem> items;  // in archive order, folder entries left out
  QString refusal;                 // empty when the archive is accepted
};

// `tableNames`: the registry's file texts ("DRM.DBF/SMT") whose files may
// stand at the top. Folder names are matched without regard to ASCII case
// and given back upper-cased.
ArchivePlan planRestore(const std::vector<ziparc::Member>& members,
                        const std::vector<std::string>& tableNames);

}  // namespace data
