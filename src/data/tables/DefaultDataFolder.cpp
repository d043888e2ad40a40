// The default data folder of a first start.
#include "data/tables/DefaultDataFolder.h"

#include <QString>

#include "data/serving/LinkSettings.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/BookTables.h"
#include "data/tables/CodeTables.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/TableRegistry.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace data {
namespace {

// LOG, COIN and TIME must stay in this list, since later steps of makeDefaultDataFolder put their
// files there.
const char* const kSubFolders[] = {"COIN", "TIME", "MONTH", "DATA", "IMAGE",
                                   "LOG",  "sys",  "TMP",   "BackUp"};

// Presence alone decides: an existing file is kept whatever it contains, and the creator is not
// called.
xb::Status createMissing(const fs::path& folder, const std::string& file, TableCreator create) {
  const fs::path dbf = paths::resolve(folder, file);
  std::error_code ec;
  if (fs::exists(dbf, ec)) return xb::Status::ok();
  return create(dbf);
}

}  // namespace

xb::Status makeDefaultDataFolder(const fs::path& folder) {
  std::error_code ec;
  for (const char* sub : kSubFolders) {
    const fs::path path = paths::resolve(folder, sub);
    // This also makes `folder` itself when it is missing. A folder that exists already is no
    // error, so `ec` is tested rather than the return value; is_directory catches a plain file
    // that has the name.
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
      return xb::Status::error(xb::StatusCode::IoError,
                               QStringLiteral("폴더를 만들 수 없습니다: ") +
                                   QString::fromStdString(path.string()));
    }
  }
  // The table server of this folder and its PCs share a password of its own.
  if (xb::Status s = giveOwnServerPassword(paths::resolve(folder, "LOG")); !s) return s;
  // The first failure ends the run. A later run picks up where it stopped, because createMissing
  // passes over the tables already made.
  for (const TableEntry& e : systemCheckTables()) {
    if (xb::Status s = createMissing(folder, tableFileOf(e.fileText), e.create); !s) return s;
  }
  if (xb::Status s = createMissing(folder, "POSTCODE.DBF", POSTCODETableCreate); !s) return s;
  // No createMissing is needed here, as this procedure leaves an existing template alone by
  // itself.
  if (xb::Status s = MONTHTemplateCreate(folder); !s) return s;
  if (xb::Status s = createMissing(paths::resolve(folder, "COIN"), "SLCOIN.DBF", SLCOINTableCreate);
      !s)
    return s;
  return createMissing(paths::resolve(folder, "TIME"), "SLTIME.DBF", SLTIMETableCreate);
}

}  // namespace data
