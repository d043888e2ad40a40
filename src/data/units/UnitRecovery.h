// Rolling back units of work whose process died before their commit point
// (UnitOfWork.h), before anybody uses the tables again. The data layer's
// open procedure calls this for the table's folder, so whichever PC opens a
// table first does it; UnitOfWork::begin() calls it too.
#pragma once

#include <filesystem>

#include "platform/table/Status.h"

namespace data {

// For each intent file in <dataFolder>/UNDO that no live unit holds: opens
// the tables it names, takes their table locks (one deadline, now +
// xb::lockTimeout()), puts back every row that still holds what the dead
// unit wrote (newest first; a row changed by somebody else since is left
// alone, an appended row is dropped), flushes the tables and removes the
// file. A table that no longer exists has nothing to undo.
// One stat when the UNDO folder is missing, as it is whenever no unit is at
// work. Fails with the first error (a table held exclusively or locked past
// the deadline, an I/O error): that file stays for the next try, the others
// are still recovered. A file that does not decode is renamed to .BAD beside
// it, never applied, and reported as Corrupt.
xb::Status recoverAbandonedUnits(const std::filesystem::path& dataFolder);

}  // namespace data
