// Recovery of units of work abandoned by a dead process.
#include "data/units/UnitRecovery.h"

#include <dirent.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <vector>

#include "data/units/IntentFile.h"
#include "data/units/LockDeadline.h"
#include "data/units/RowUndo.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace data {

namespace {

std::vector<fs::path> intentFilesIn(const fs::path& undo) {
  std::vector<fs::path> files;
  DIR* dir = ::opendir(undo.c_str());
  if (!dir) return files;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() > 4 && cp949::upperAscii(name.substr(name.size() - 4)) == ".UOW") {
      files.push_back(undo / name);
    }
  }
  ::closedir(dir);
  return files;
}

xb::Status setAside(IntentFile& file) {
  const std::string name = file.path().stem().string() + ".BAD";
  xb::Status s = file.setAside();
  if (!s) return s;
  return xb::Status::error(
      xb::StatusCode::Corrupt,
      QStringLiteral("중단된 작업의 기록 파일이 손상되어 되돌리지 못하고 따로 두었습니다: %1")
          .arg(cp949::toQString(name)));
}

// The tables of one file, opened and locked on first use.
class LockedTables {
 public:
  LockedTables(fs::path folder, LockClock::time_point deadline)
      : folder_(std::move(folder)), deadline_(deadline) {}

  // *table is null when the table file no longer exists.
  xb::Status get(const std::string& name, xb::Table** table) {
    auto& slot = tables_[name];
    if (!slot) {
      auto t = std::make_unique<xb::Table>();
      xb::Status s = t->open(paths::resolve(folder_, name));
      if (s.code() == xb::StatusCode::NotFound) {
        *table = nullptr;
        return xb::Status::ok();
      }
      if (s) s = lockBy(deadline_, [&] { return t->lockTable(); });
      if (!s) return s;
      slot = std::move(t);
    }
    *table = slot.get();
    return xb::Status::ok();
  }

  xb::Status flush() {
    for (auto& [name, t] : tables_) {
      if (xb::Status s = flushTableFiles(t->path()); !s) return s;
    }
    return xb::Status::ok();
  }

 private:
  fs::path folder_;
  LockClock::time_point deadline_;
  std::map<std::string, std::unique_ptr<xb::Table>> tables_;
};

xb::Status recoverFile(const fs::path& folder, IntentFile& file) {
  std::string bytes;
  if (xb::Status s = file.readAll(&bytes); !s) return s;
  std::vector<intent::Record> records;
  bool torn = false;
  if (intent::decode(bytes, &records, &torn) == intent::Decoded::Foreign) return setAside(file);
  LockedTables tables(folder, LockClock::now() + xb::lockTimeout());
  for (auto r = records.rbegin(); r != records.rend(); ++r) {
    xb::Table* t = nullptr;
    xb::Status s = tables.get(r->table, &t);
    if (s && t) s = undoRecord(*t, *r, UndoWhen::StillOurs);
    if (!s) return s;
  }
  if (xb::Status s = tables.flush(); !s) return s;
  return file.remove();  // before the tables' locks go
}

}  // namespace

xb::Status recoverAbandonedUnits(const fs::path& dataFolder) {
  const fs::path undo = undoFolderOf(dataFolder);
  struct stat st;
  if (::stat(undo.c_str(), &st) != 0) return xb::Status::ok();
  xb::Status first;
  for (const fs::path& path : intentFilesIn(undo)) {
    IntentFile file;
    if (!file.claim(path)) continue;  // its unit is at work, or just finished
    xb::Status s = recoverFile(dataFolder, file);
    if (first && !s) first = s;
  }
  return first;
}

}  // namespace data
