// Recovery of units of work abandoned by a dead process.
#include "data/units/UnitRecovery.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>

#include "data/units/IntentFile.h"
#include "data/units/LockDeadline.h"
#include "data/units/RowUndo.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/table/BeforeRead.h"
#include "platform/table/CoarseClock.h"

namespace fs = std::filesystem;

namespace data {

namespace {

std::vector<fs::path> intentFilesIn(const fs::path& undo) {
  std::vector<fs::path> files;
  struct stat st;
  if (::stat(undo.c_str(), &st) != 0) return files;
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

// Table files by their upper-cased names, as a file names them.
using TableNames = std::map<std::string, std::string>;

// The changes of a claimed file not yet undone, and every table the file
// names, undone changes' too: the unit may have left a change of any of
// their indexes. A torn last record is cut off, so that marks appended
// later follow whole records.
xb::Status readPending(IntentFile& file, std::vector<intent::Pending>* pending,
                       TableNames* named) {
  std::string bytes;
  if (xb::Status s = file.readAll(&bytes); !s) return s;
  std::vector<intent::Record> records;
  bool torn = false;
  if (intent::decode(bytes, &records, &torn) == intent::Decoded::Foreign ||
      !intent::pendingChanges(records, pending))
    return setAside(file);
  for (const intent::Record& r : records) {
    if (!r.table.empty()) named->emplace(cp949::upperAscii(r.table), r.table);
  }
  if (!torn) return xb::Status::ok();
  uint64_t whole = intent::kMagic.size();
  for (const intent::Record& r : records) whole += intent::encodeRecord(r).size();
  return file.truncate(std::min<uint64_t>(whole, bytes.size()));
}

// Settles the index (Table::settleIndex()) of every table in `named`
// that still exists: through `cursorOf(upper-cased name)`, a local cursor
// on it this recovery holds, else (null) through one opened for it alone.
template <typename CursorOf>
xb::Status settleIndexes(const fs::path& folder, const TableNames& named, CursorOf cursorOf) {
  for (const auto& [order, name] : named) {
    xb::Status s;
    if (xb::Table* held = cursorOf(order)) {
      s = held->settleIndex();
    } else {
      xb::Table t;
      s = t.open(paths::resolve(folder, name));
      if (s.code() == xb::StatusCode::NotFound) continue;
      if (s) s = t.settleIndex();
    }
    if (!s) return s;
  }
  return xb::Status::ok();
}

// The tables of one file, opened and locked whole on first use.
class LockedTables {
 public:
  LockedTables(fs::path folder, LockClock::time_point deadline)
      : folder_(std::move(folder)), deadline_(deadline) {}

  // *table is null when the table file no longer exists.
  xb::Status get(const std::string& name, xb::Table** table) {
    auto& slot = tables_[cp949::upperAscii(name)];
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

  // The table opened here under its upper-cased name, or null.
  xb::Table* opened(const std::string& order) const {
    auto found = tables_.find(order);
    return found == tables_.end() ? nullptr : found->second.get();
  }

  xb::Status flush() {
    for (auto& [name, t] : tables_) {
      if (!t) continue;  // no longer exists
      if (xb::Status s = flushTableFiles(t->path()); !s) return s;
    }
    return xb::Status::ok();
  }

 private:
  fs::path folder_;
  LockClock::time_point deadline_;
  std::map<std::string, std::unique_ptr<xb::Table>> tables_;  // in the units' lock order
};

xb::Status recoverFile(const fs::path& folder, IntentFile& file, bool waitForLocks) {
  std::vector<intent::Pending> pending;
  TableNames named;
  if (xb::Status s = readPending(file, &pending, &named); !s) return s;
  LockedTables tables(
      folder, LockClock::now() + (waitForLocks ? xb::lockTimeout() : std::chrono::milliseconds(0)));
  // Every lock first, in the units' order, so that this never waits in a
  // circle with a unit taking its own.
  TableNames names;
  for (const intent::Pending& p : pending)
    names[cp949::upperAscii(p.record.table)] = p.record.table;
  for (const auto& [order, name] : names) {
    xb::Table* t = nullptr;
    if (xb::Status s = tables.get(name, &t); !s) return s;
  }
  // The unit ends with its file: nothing of its index changes may be left
  // to a later look, which could no longer tell them from a finished one's.
  if (xb::Status s = settleIndexes(folder, named,
                                   [&](const std::string& order) { return tables.opened(order); });
      !s)
    return s;
  for (auto p = pending.rbegin(); p != pending.rend(); ++p) {
    xb::Table* t = nullptr;
    xb::Status s = tables.get(p->record.table, &t);
    if (s && t) s = undoRecord(*t, p->record, UndoWhen::StillOurs);
    if (!s) return s;
  }
  if (xb::Status s = tables.flush(); !s) return s;
  return file.remove();  // before the tables' locks go
}

// The lock of `held` covering the row `r` changed, or null. A dead unit's
// appended row in a table held for appends is covered once its row lock is
// taken, without waiting: a row somebody holds is his to take back. One
// that never landed (the table ends before it) is covered at once: its
// number goes to the next row appended, whoever's, and that row, holding
// the same values maybe (a closing run again on the same reception), must
// not be taken for the dead unit's later.
const HeldLock* covering(const std::vector<HeldLock>& held, const intent::Record& r) {
  const std::string upper = cp949::upperAscii(r.table);
  for (const HeldLock& h : held) {
    if (cp949::upperAscii(h.name) != upper) continue;
    if (h.whole || (!h.appends && h.recNo == r.recNo)) return &h;
    if (!h.appends || r.kind != intent::Kind::Append) continue;
    if (!h.table->goTo(r.recNo)) continue;
    if (h.table->eof()) return &h;
    if (lockBy(LockClock::now(), [&] { return h.table->lock(); })) return &h;
  }
  return nullptr;
}

bool holdsWhole(const std::vector<HeldLock>& held, const xb::Table* t) {
  return std::any_of(held.begin(), held.end(),
                     [&](const HeldLock& h) { return h.table == t && h.whole; });
}

xb::Status recoverHeldPart(const fs::path& folder, IntentFile& file,
                           const std::vector<HeldLock>& held, bool* changed) {
  std::vector<intent::Pending> pending;
  TableNames named;
  if (xb::Status s = readPending(file, &pending, &named); !s) return s;
  std::vector<const intent::Pending*> ours;
  std::vector<xb::Table*> touched;
  for (auto p = pending.rbegin(); p != pending.rend(); ++p) {
    const HeldLock* h = covering(held, p->record);
    if (!h) continue;
    if (xb::Status s =
            undoRecord(*h->table, p->record, UndoWhen::StillOurs, holdsWhole(held, h->table));
        !s)
      return s;
    *changed = true;
    ours.push_back(&*p);
    if (std::find(touched.begin(), touched.end(), h->table) == touched.end())
      touched.push_back(h->table);
  }
  if (ours.size() == pending.size()) {
    // The unit ends with its file (see recoverFile()).
    auto cursorOf = [&](const std::string& order) -> xb::Table* {
      for (const HeldLock& h : held) {
        if (cp949::upperAscii(h.name) == order && !h.table->isServed()) return h.table;
      }
      return nullptr;
    };
    if (xb::Status s = settleIndexes(folder, named, cursorOf); !s) return s;
    for (xb::Table* t : touched) {
      if (xb::Status s = flushTableFiles(t->path()); !s) return s;
    }
    return file.remove();
  }
  if (ours.empty()) return xb::Status::ok();
  for (xb::Table* t : touched) {
    if (xb::Status s = flushTableFiles(t->path()); !s) return s;
  }
  for (const intent::Pending* p : ours) {
    if (xb::Status s = file.append(intent::undoneMark(p->index, p->record)); !s) return s;
  }
  return xb::Status::ok();
}

// How often a reader looks for dead units of its table's folder: a stat
// of the UNDO folder, and only while there is one, a try at each file.
constexpr std::chrono::milliseconds kReaderLooks{250};

std::atomic<bool> gReadsTakeBack{true};

// A dead unit's rows met by a reader, where nobody writes to take them back.
void takeBackBeforeRead(const fs::path& dbf) {
  if (!gReadsTakeBack.load(std::memory_order_relaxed)) return;
  // One data folder a process, as a rule: one clock for all of them.
  thread_local xb::CoarseClock::time_point nextLook;
  const auto now = xb::CoarseClock::now();
  if (now < nextLook) return;
  nextLook = now + kReaderLooks;
  const fs::path folder = dbf.parent_path();
  struct stat st;
  if (::stat(undoFolderOf(folder).c_str(), &st) != 0) return;
  // Tables held by this process or others are only tried: those are
  // taken back by whoever holds them.
  (void)recoverAbandonedUnits(folder, false);
}

}  // namespace

void setReadsTakeBack(bool on) { gReadsTakeBack = on; }

xb::Status recoverAbandonedUnits(const fs::path& dataFolder, bool waitForLocks) {
  // Every process that opens the data layer's tables recovers here first;
  // from then on its readers take back what dead units leave later.
  static const bool readersWatch = (xb::setBeforeReadHook(takeBackBeforeRead), true);
  (void)readersWatch;
  xb::Status first;
  bool recovered = false;
  const std::vector<fs::path> files = intentFilesIn(undoFolderOf(dataFolder));
  for (const fs::path& path : files) {
    IntentFile file;
    // A unit at work, a file gone at its commit point, or one another
    // recovery is taking back: nothing to do here.
    if (file.claimForRecovery(path) != IntentFile::Claim::Abandoned) continue;
    xb::Status s = recoverFile(dataFolder, file, waitForLocks);
    if (first && !s) first = s;
    recovered = recovered || s;
  }
  // The tables' locks are gone. A folder left empty by a unit killed after
  // its commit point goes too.
  if (recovered || files.empty()) removeEmptyUndoFolder(dataFolder);
  return first;
}

xb::Status recoverUnderLocks(const fs::path& dataFolder, const std::vector<HeldLock>& held,
                             const fs::path& ownIntent, bool* busy, bool* changed) {
  *busy = false;
  *changed = false;
  xb::Status first;
  // The folder is read under the locks, never before: a unit that died
  // holding what we waited for may have made its file after any earlier look.
  for (const fs::path& path : intentFilesIn(undoFolderOf(dataFolder))) {
    if (path == ownIntent) continue;
    IntentFile file;
    switch (file.claimForRecovery(path)) {
      case IntentFile::Claim::Live:
        // Its unit is at work: it cannot have written what we hold.
        continue;
      case IntentFile::Claim::Recovering:
        *busy = true;
        return xb::Status::ok();
      case IntentFile::Claim::Abandoned:
        break;
    }
    xb::Status s = recoverHeldPart(dataFolder, file, held, changed);
    if (first && !s) first = s;
  }
  return first;
}

}  // namespace data
