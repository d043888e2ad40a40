// A small office data folder for the backup and restore tests: two
// registered tables (one with memos), a table in each of COIN, TIME and a
// long Korean-named one in DATA, caller-ID day files and a monthly table
// with its index in MONTH, a picture in IMAGE.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/AppContext.h"

namespace fixture {

// The registry entries the folder's top-level tables answer to.
std::vector<std::string> maintenanceTableNames();

// Builds the folder; every table opens through the engine.
void buildMaintenanceFolder(const std::filesystem::path& folder);

// Program folder `root`/prog and data folder `root`/data, nothing made.
AppFolders officeFolders(const std::filesystem::path& root);
// The same, with the data folder built as above.
AppFolders maintenanceFolders(const std::filesystem::path& root);

// The archive names a backup of that folder holds, in the order it takes them.
std::vector<std::string> expectedBackupMembers();

// Rows of the table at `dbf`, deleted ones included.
uint32_t physicalRows(const std::filesystem::path& dbf);

// Relative name ('/'-separated) -> bytes of every regular file below `folder`,
// leaving out the sub-folders named in `skip`.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder,
                                            const std::vector<std::string>& skip = {});

// Snapshot (as above) of each copy folder ("OLD...") directly in `data`.
std::map<std::filesystem::path, std::map<std::string, std::string>> copyFolders(
    const std::filesystem::path& data);

// Builds a first-start data folder at `data` (makeDefaultDataFolder) and
// gives every table rows through its open procedure: two rows in each
// registered table, the postcode table, the cash book COIN/DB202405.DBF,
// the planner TIME/SL2024.DBF and the attendance table MONTH/M202405.DBF,
// each field holding the row's number ("1", 1, true, a memo text).
void buildFilledDataFolder(const std::filesystem::path& data);

// Makes DRS.DBF of `data` as an older version wrote it, holding a count
// too large for today's field: the precise check's copier fails on it.
void makeDriverCountTooWide(const std::filesystem::path& data);

// Runs a full precise check of `data` at `now` that must finish in a copy
// folder of its own, every earlier copy folder left byte for byte.
void expectRerunFinishesBesideEarlierCopies(const std::filesystem::path& data,
                                            const QDateTime& now);

}  // namespace fixture
