// The precise check; see PreciseCheck.h.
#include "data/maintenance/PreciseCheck.h"

#include <fstream>
#include <memory>

#include "data/tables/AttendanceTables.h"
#include "data/tables/BookTables.h"
#include "data/tables/CodeTables.h"
#include "data/tables/LedgerTables.h"
#include "data/maintenance/FileHold.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/MemoScan.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/RunMark.h"
#include "data/maintenance/RunPoint.h"
#include "data/tables/TableProcedures.h"
#include "platform/CodePage.h"
#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/table/ScanProgress.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace data {

namespace {

const char* const kFolders[] = {"COIN", "TIME", "DATA", "MONTH"};

fs::path sideFile(const fs::path& dbf, const char* ext) {
  fs::path p = dbf;
  p.replace_extension(ext);
  return paths::resolve(dbf.parent_path(), p.filename().string());
}

bool sameBytes(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  std::vector<char> ba(1 << 20), bb(1 << 20);
  while (fa && fb) {
    fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
    fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
    if (fa.gcount() != fb.gcount() || !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin()))
      return false;
  }
  return true;
}

bool startsWithCopyWord(const std::string& name) {
  return name.rfind(cp949::fromUtf8Lossy("사본"), 0) == 0;
}

}  // namespace

bool CompareTableStructure(const xb::Table& reference, const xb::Table& current) {
  if (reference.fieldCount() != current.fieldCount()) return false;
  for (const xb::FieldDef& f : reference.layout()) {
    int i = current.fieldIndex(f.name);
    if (i < 0) return false;
    const xb::FieldDef& c = current.layout()[static_cast<size_t>(i)];
    if (c.type != f.type || c.width != f.width) return false;
  }
  return true;
}

// One table the run handles.
struct PreciseCheck::Item {
  fs::path dbf;             // in the data folder
  std::string folder;       // "" or COIN, TIME, DATA, MONTH
  const TableEntry* entry;  // registered tables; null for folder tables
  TableCreator create;      // null: never rebuilt (DATA, "사본" copies)
  TableCopier copy;
  bool exists;
  const TableDef* def;      // what its copier carries; null: unknown
};

namespace {

// The rows the copier is meant to bring over from `oldTable`: none for a
// table whose copier starts it empty (the caller-ID log, the day
// counters), every live row otherwise.
uint32_t rowsToCarry(const TableDef* def, xb::Table& oldTable) {
  return def && def->copy.startsEmpty ? 0 : oldTable.keyCount();
}

}  // namespace

PreciseCheck::PreciseCheck(fs::path dataFolder, std::vector<TableEntry> tables, bool full,
                           RunProgress& progress, bool withPostcode)
    : data_(std::move(dataFolder)),
      tables_(std::move(tables)),
      full_(full),
      withPostcode_(withPostcode),
      progress_(progress),
      freeSpace_(fileSystemFreeSpace) {}

std::vector<PreciseCheck::Item> PreciseCheck::plan() const {
  std::vector<Item> items;
  std::error_code ec;
  if (withPostcode_) {
    // Rebuilt on every run that includes it, without comparing layouts.
    fs::path dbf = paths::resolve(data_, "POSTCODE.DBF");
    items.push_back({dbf, "", nullptr, POSTCODETableCreate, POSTCODETableCopy,
                     fs::exists(dbf, ec), &postcodeTable()});
  }
  for (const TableEntry& e : tables_) {
    fs::path dbf = paths::resolve(data_, tableFileOf(e.fileText));
    items.push_back({dbf, "", &e, e.create, e.copy, fs::exists(dbf, ec), e.def});
  }
  for (const char* folder : kFolders) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(paths::resolve(data_, folder), ec)) {
      std::string name = cp949::upperAscii(entry.path().filename().string());
      if (entry.is_regular_file(ec) && name.size() > 4 && name.substr(name.size() - 4) == ".DBF")
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      std::string f0 = folder;
      bool keep = f0 == "DATA" || startsWithCopyWord(f.filename().string());
      TableCreator create = keep           ? nullptr
                            : f0 == "COIN" ? SLCOINTableCreate
                            : f0 == "TIME" ? SLTIMETableCreate
                                           : DRMONTableCreate;
      TableCopier copy = keep           ? nullptr
                         : f0 == "COIN" ? SLCOINTableCopy
                         : f0 == "TIME" ? SLTIMETableCopy
                                        : DRMONTableCopy;
      const TableDef* def = f0 == "COIN"   ? &slcoinTable()
                            : f0 == "TIME" ? &sltimeTable()
                            : f0 == "MONTH" ? &drmonTable()
                                            : nullptr;
      items.push_back({f, f0, nullptr, create, copy, true, def});
    }
  }
  return items;
}

bool PreciseCheck::copyAside(const std::vector<Item>& items) {
  std::error_code ec;
  uint64_t needed = 0;
  for (const Item& item : items)
    for (const char* ext : {".DBF", ".SMT"})
      if (item.exists) needed += fs::file_size(sideFile(item.dbf, ext), ec), ec.clear();
  // The copies, and at most as much again for the rebuilt tables.
  if (freeSpace_(data_) < needed * 2) {
    failure_ = QStringLiteral("디스크 공간이 부족하여 자료를 보관할 수 없습니다.");
    return false;
  }
  for (const char* folder : kFolders) fs::create_directories(copy_ / folder, ec);
  for (const Item& item : items) {
    if (!item.exists) continue;
    fs::path folder = item.folder.empty() ? copy_ : copy_ / item.folder;
    for (const char* ext : {".DBF", ".SMT"}) {
      fs::path from = sideFile(item.dbf, ext);
      if (!fs::exists(from, ec)) continue;
      if (item.entry && std::string(ext) == ".SMT" &&
          item.entry->fileText.find("/SMT") == std::string::npos)
        captionNote_ += ' ' + QString::fromStdString(from.filename().string());
      fs::path to = folder / from.filename();
      progress_.file(QStringLiteral("복사: ") + QString::fromStdString(from.filename().string()),
                     0);
      xb::Status s = copyFileBytes(from, to);
      if (s && !sameBytes(from, to))
        s = xb::Status::error(xb::StatusCode::IoError,
                              QStringLiteral("보관한 화일이 원본과 다릅니다: ") +
                                  QString::fromStdString(to.string()));
      if (!s) {
        fail(from.filename().string(), s.message());
        return false;
      }
      reachRunPoint(RunPoint::FileCopiedAside);
    }
  }
  return true;
}

bool PreciseCheck::build(const Item& item, const fs::path& staging,
                         std::vector<MoveStep>* switching) {
  std::string name = item.dbf.filename().string();
  QString shown = QString::fromStdString(name);
  fs::path fresh = (item.folder.empty() ? staging : staging / item.folder) / name;
  std::error_code ec;
  fs::create_directories(fresh.parent_path(), ec);
  progress_.file(QStringLiteral("생성: ") + shown, 0);
  xb::Status s = item.create(fresh);
  fs::path copied = (item.folder.empty() ? copy_ : copy_ / item.folder) / name;
  if (s && item.exists) {
    const QString label = QStringLiteral("추가: ") + shown;
    progress_.file(label, 0);
    xb::Table newTable, oldTable;
    s = newTable.open(fresh, xb::OpenMode::Exclusive);
    // The copy is this run's own: read without watching for other writers.
    if (s) s = oldTable.open(copied, xb::OpenMode::Exclusive);
    if (s) {
      // The copier's walk over a large old table keeps the gauge moving
      // (the opens' own passes over the rows stay out of it).
      xb::ScanProgressScope scanning([&](uint32_t done, uint32_t total) {
        progress_.file(label, int(uint64_t(done) * 100 / total));
      });
      s = item.copy(newTable, oldTable);
    }
    // Every row the copier is meant to carry must have come over.
    uint32_t expected = s ? rowsToCarry(item.def, oldTable) : 0;
    if (s && newTable.keyCount() != expected)
      s = xb::Status::error(
          xb::StatusCode::Corrupt,
          QStringLiteral("옮긴 자료의 건수가 맞지 않습니다: ") + shown +
              QStringLiteral(" (%1 / %2)").arg(newTable.keyCount()).arg(expected));
    if (s) progress_.file(label, 100);
  }
  if (!s) {
    fail(name, s.message());
    return false;
  }
  reachRunPoint(RunPoint::TableBuilt);
  // Put in place with the others by the switch: the table file, its memo
  // file (or the old one gone with the old rows), its old index gone.
  switching->push_back({MoveStep::Move, sideFile(fresh, ".DBF"), item.dbf});
  const fs::path freshMemo = sideFile(fresh, ".SMT");
  if (fs::exists(freshMemo, ec))
    switching->push_back({MoveStep::Move, freshMemo, sideFile(item.dbf, ".SMT")});
  else
    switching->push_back({MoveStep::Remove, sideFile(item.dbf, ".SMT"), {}});
  switching->push_back({MoveStep::Remove, sideFile(item.dbf, ".NSX"), {}});
  return true;
}

void PreciseCheck::fail(const std::string& file, const QString& why) {
  problems_.push_back(file);
  failure_ = why;
}

bool PreciseCheck::createTemplates() {
  struct Template {
    const char* folder;
    const char* file;
    TableCreator create;
  };
  const Template templates[] = {{"COIN", "SLCOIN.DBF", SLCOINTableCreate},
                                {"TIME", "SLTIME.DBF", SLTIMETableCreate},
                                {"MONTH", "DRMON.DBF", DRMONTableCreate}};
  for (const Template& t : templates) {
    std::error_code ec;
    fs::create_directories(paths::resolve(data_, t.folder), ec);
    fs::path dbf = paths::resolve(paths::resolve(data_, t.folder), t.file);
    if (fs::exists(dbf, ec)) continue;
    progress_.file(QStringLiteral("생성: ") + QString::fromUtf8(t.file), 0);
    if (xb::Status s = t.create(dbf); !s) {
      fail(t.file, s.message());
      return false;
    }
  }
  return true;
}

bool PreciseCheck::run(const QDateTime& now) {
  problems_.clear();
  failure_.clear();
  captionNote_.clear();
  memoDamage_.clear();
  madeMemos_.clear();
  copy_.clear();
  // One switch at a time: a switch another run left cut off is finished
  // first (or the check refused, telling why).
  FileHold switching;
  if (!holdRestoreLock(data_, &switching)) {
    failure_ = QStringLiteral("다른 컴퓨터에서 자료 복구나 정밀검사 작업중입니다. 그 작업이 끝난 "
                              "뒤 다시 하십시오.");
    return false;
  }
  QString earlier;
  if (xb::Status s = finishPendingMoves(data_, &earlier); !s) {
    failure_ = s.message();
    return false;
  }
  if (!earlier.isEmpty()) progress_.notice(earlier);
  std::error_code ec;
  QDateTime stamp = now;
  do {
    copy_ = data_ / ("OLD" + stamp.toString(QStringLiteral("yyMMddHHmm")).toStdString());
    stamp = stamp.addSecs(60);
  } while (fs::exists(copy_, ec));
  RunMark running;  // a kill from here on is told at the next start
  running.begin(data_, RunKind::PreciseCheck, copy_.string());
  // Every new table is built in a folder of this run's own and switched in
  // with the others through the move list: a kill leaves all old or all new.
  StagingFolder ownFolder(data_);
  if (ownFolder.path().empty()) {
    failure_ = QStringLiteral("임시 폴더(TMP)를 만들 수 없습니다.");
    return false;
  }
  bool switchBegun = false;
  const bool done = checkAndSwitch(ownFolder, running, &switchBegun);
  // Until the switch begins every table stays as it was: a copy of them
  // (empty or half made when the run stopped early) would only mislead.
  if (!switchBegun) fs::remove_all(copy_, ec);
  return done;
}

bool PreciseCheck::checkAndSwitch(StagingFolder& ownFolder, RunMark& running, bool* switchBegun) {
  const fs::path& staging = ownFolder.path();
  std::error_code ec;
  std::vector<Item> items = plan();
  int maximum = static_cast<int>(items.size()) * 3 + 1;
  int step = 0;
  if (withPostcode_ && !items.front().exists) problems_.push_back("POSTCODE.DBF");
  // Every table held exclusively for the whole run; a table whose memo
  // file is missing only locked until every other one is held.
  std::vector<std::unique_ptr<xb::Table>> held;
  std::vector<std::pair<const Item*, std::unique_ptr<FileHold>>> memoless;
  for (const Item& item : items) {
    progress_.overall(++step, maximum);
    progress_.file(QStringLiteral("검사: ") + QString::fromStdString(item.dbf.filename().string()),
                   0);
    if (!item.exists) continue;
    if (!fs::exists(sideFile(item.dbf, ".SMT"), ec) && declaresMemoFields(item.dbf)) {
      auto hold = std::make_unique<FileHold>();
      if (!hold->hold(item.dbf, true)) problems_.push_back(item.dbf.filename().string());
      memoless.emplace_back(&item, std::move(hold));
      continue;
    }
    auto table = std::make_unique<xb::Table>();
    if (!table->open(item.dbf, xb::OpenMode::Exclusive)) {
      problems_.push_back(item.dbf.filename().string());
      continue;
    }
    held.push_back(std::move(table));
  }
  if (!problems_.empty()) return false;
  // A lost memo file blocks every backup and every open of its table: an
  // empty one is made, and the rows that pointed into it are listed below.
  for (auto& [item, hold] : memoless) {
    bool made = false;
    xb::Status s = makeMissingMemoFile(item->dbf, &made);
    hold->release();
    auto table = std::make_unique<xb::Table>();
    if (s) s = table->open(item->dbf, xb::OpenMode::Exclusive);
    if (!s) {
      fail(item->dbf.filename().string(), s.message());
      return false;
    }
    if (made) madeMemos_.push_back(sideFile(item->dbf, ".SMT").filename().string());
    held.push_back(std::move(table));
  }
  // Every memo read before anything is copied: the rows whose memo cannot
  // be read whole are listed (their tables keep what the memo file holds).
  for (const auto& table : held) {
    std::vector<uint32_t> damaged;
    if (rowsWithUnreadableMemos(*table, &damaged) && !damaged.empty())
      memoDamage_.push_back({table->path().filename().string(), damaged});
  }
  if (!copyAside(items)) return false;
  running.reached(RunPhase::kCopied);

  std::vector<MoveStep> steps;
  for (const Item& item : items) {
    progress_.overall(++step, maximum);
    if (!item.create) continue;
    bool wanted = full_ || !item.exists || !item.entry ||
                  item.entry->fileText.find("CID") != std::string::npos;
    if (!wanted && !startsWithCopyWord(item.entry->fileText)) {
      progress_.file(QStringLiteral("구조검사: ") + QString::fromStdString(item.entry->fileText),
                     0);
      fs::path fresh = staging / "LAYOUT" / item.dbf.filename();
      fs::create_directories(fresh.parent_path(), ec);
      for (const char* ext : {".DBF", ".SMT"}) fs::remove(sideFile(fresh, ext), ec);
      xb::Table reference, current;
      wanted =
          !(item.create(fresh) && reference.open(fresh) &&
            current.open(copy_ / item.dbf.filename()) && CompareTableStructure(reference, current));
      reference.close();
      for (const char* ext : {".DBF", ".SMT"}) fs::remove(sideFile(fresh, ext), ec);
    }
    if (wanted && !build(item, staging, &steps)) return false;
  }
  *switchBegun = true;
  xb::Status switched = carryOutMoves(data_, steps, [&] { running.reached(RunPhase::kMoved); },
                                      {RunKind::PreciseCheck, copy_.string()});
  held.clear();
  if (!switched) {
    ownFolder.keep();  // the list still needs the new tables
    fail(copy_.filename().string(), switched.message());
    return false;
  }
  progress_.overall(++step, maximum);
  if (!createTemplates()) return false;
  progress_.overall(maximum, maximum);
  return true;
}

}  // namespace data
