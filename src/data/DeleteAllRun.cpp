// The delete-all clearing; see DeleteAllRun.h.
#include "data/DeleteAllRun.h"

#include <memory>

#include "data/ChangeLog.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace data {

namespace {

// Empties the listed tables and deletes the data files found in three folders, all or nothing as
// far as access goes. ClearAll first opens everything exclusively and gives up if one item fails;
// only then does it zap the tables, remove the files with their siblings and reopen the tables.
// The names that failed gather in problems_, which decides the result.
std::string upperName(const fs::path& p) { return cp949::upperAscii(p.filename().string()); }

bool isDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Names are compared in upper case, so the case on disk does not matter. A folder that cannot be
// opened gives an empty list, not an error.
std::vector<fs::path> matching(const fs::path& folder, bool (*wanted)(const std::string&)) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && wanted(upperName(entry.path()))) out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

bool endsDbf(const std::string& n) { return n.size() > 4 && n.substr(n.size() - 4) == ".DBF"; }

fs::path siblingOf(const fs::path& dbf, const char* ext) {
  fs::path p = dbf;
  p.replace_extension(ext);
  return paths::resolve(dbf.parent_path(), p.filename().string());
}

}  // namespace

// The answer holds only for the moment, since the table is closed again; ClearAll therefore keeps
// its own exclusive handles.
bool TestExclusiveOpen(const fs::path& dbf) {
  xb::Table table;
  bool ok = bool(table.open(dbf, xb::OpenMode::Exclusive));
  table.close();
  return ok;
}

DeleteAllRun::DeleteAllRun(fs::path dataFolder, std::vector<TableEntry> tables,
                           RunProgress& progress)
    : data_(std::move(dataFolder)), tables_(std::move(tables)), progress_(progress) {}

std::vector<fs::path> DeleteAllRun::folderFiles() const {
  std::vector<fs::path> out = matching(paths::resolve(data_, "COIN"), [](const std::string& n) {
    // DB, six characters and .DBF make 12.
    return n.size() == 12 && n.rfind("DB", 0) == 0 && endsDbf(n);
  });
  for (const fs::path& p : matching(paths::resolve(data_, "TIME"), [](const std::string& n) {
         return n.size() == 10 && n.rfind("SL", 0) == 0 && isDigits(n.substr(2, 4)) && endsDbf(n);
       }))
    out.push_back(p);
  for (const fs::path& p : matching(paths::resolve(data_, "DATA"), [](const std::string& n) {
         // At least seven characters before .DBF: ABCDEF.DBF stays, ABCDEFG.DBF is taken.
         return n.size() > 10 && endsDbf(n);
       }))
    out.push_back(p);
  return out;
}

void DeleteAllRun::logClearing(const QDateTime& now) {
  xb::Table log;
  if (SLEVENTTableOpen(log, data_))
    (void)AppendChangeLog("ALL", cp949::fromUtf8Lossy("정리"), "ALLCLEAR", "", log, now);
}

bool DeleteAllRun::ClearAll(const QDateTime& now) {
  problems_.clear();
  logClearing(now);
  std::vector<fs::path> files = folderFiles();
  int maximum = 99 + static_cast<int>(files.size());
  int step = 0;

  // Every table and file held exclusively before anything changes.
  std::vector<std::unique_ptr<xb::Table>> held;
  auto hold = [&](const fs::path& dbf, const std::string& shown) {
    progress_.overall(++step, maximum);
    progress_.file(QString::fromStdString(shown), 0);
    auto table = std::make_unique<xb::Table>();
    std::error_code ec;
    // A missing file counts as a problem too. The loop goes on, so problems_ names every failure.
    if (!fs::exists(dbf, ec) || !table->open(dbf, xb::OpenMode::Exclusive)) {
      problems_.push_back(dbf.filename().string());
      table.reset();
    }
    // A null is pushed as well, keeping held in step: tables first, then file i at tables_.size()
    // + i.
    held.push_back(std::move(table));
  };
  for (const TableEntry& entry : tables_)
    hold(paths::resolve(data_, tableFileOf(entry.fileText)), entry.fileText);
  for (const fs::path& file : files) hold(file, file.filename().string());
  if (!problems_.empty()) return false;

  for (size_t i = 0; i < tables_.size(); ++i) {
    if (xb::Status s = held[i]->zap(); !s) problems_.push_back(tableFileOf(tables_[i].fileText));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // Windows does not delete a file that is still open this way.
    held[tables_.size() + i]->close();
    for (const char* ext : {".DBF", ".SMT", ".NSX"}) {
      std::error_code ec;
      fs::path f = siblingOf(files[i], ext);
      if (fs::exists(f, ec) && !fs::remove(f, ec)) problems_.push_back(f.filename().string());
    }
  }
  // The exclusive handles must go before the tables are opened again below.
  held.clear();
  // The emptied tables' tags, through their own open procedures.
  for (const TableEntry& entry : tables_) {
    xb::Table table;
    (void)entry.open(table, data_);
  }
  // Logged a second time because the log may itself be among the tables just emptied.
  logClearing(now);
  return problems_.empty();
}

}  // namespace data
