// The delete-all clearing; see DeleteAllRun.h.
#include "data/maintenance/DeleteAllRun.h"

#include <memory>

#include "data/units/ChangeLog.h"
#include "data/maintenance/FileHold.h"
#include "data/maintenance/MoveList.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace data {

namespace {

std::string upperName(const fs::path& p) { return cp949::upperAscii(p.filename().string()); }

bool isDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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
    return n.size() == 12 && n.rfind("DB", 0) == 0 && endsDbf(n);
  });
  for (const fs::path& p : matching(paths::resolve(data_, "TIME"), [](const std::string& n) {
         return n.size() == 10 && n.rfind("SL", 0) == 0 && isDigits(n.substr(2, 4)) && endsDbf(n);
       }))
    out.push_back(p);
  for (const fs::path& p : matching(paths::resolve(data_, "DATA"), [](const std::string& n) {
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

void DeleteAllRun::record(const fs::path& file, const QString& reason) {
  problems_.push_back(file.filename().string());
  reasons_.push_back(reason);
}

bool DeleteAllRun::ClearAll(const QDateTime& now) {
  problems_.clear();
  reasons_.clear();
  // A switch another run left cut off is finished first, or nothing is
  // cleared: its list would otherwise put old files back over the cleared.
  QString earlier;
  if (xb::Status s = finishInterruptedRestore(data_, &earlier); !s) {
    record(moveListPath(data_), s.message());
    return false;
  }
  if (!earlier.isEmpty()) progress_.notice(earlier);
  logClearing(now);
  std::vector<fs::path> files = folderFiles();
  // One step per table and file, so that a finished run fills the gauge.
  int maximum = static_cast<int>(tables_.size() + files.size());
  int step = 0;

  // Every table and file held exclusively before anything changes: the
  // registered tables opened as tables (they are emptied), the files to
  // delete only locked (they go by name, whatever they hold).
  std::vector<std::unique_ptr<xb::Table>> held;
  std::vector<std::unique_ptr<FileHold>> doomed;
  auto shown = [&](const std::string& text) {
    progress_.overall(++step, maximum);
    progress_.file(QString::fromStdString(text), 0);
  };
  for (const TableEntry& entry : tables_) {
    shown(entry.fileText);
    fs::path dbf = paths::resolve(data_, tableFileOf(entry.fileText));
    auto table = std::make_unique<xb::Table>();
    std::error_code ec;
    if (!fs::exists(dbf, ec)) {
      if (!entry.madeWhenNeeded) record(dbf, QStringLiteral("화일이 없습니다"));
    } else if (xb::Status s = table->open(dbf, xb::OpenMode::Exclusive); !s) {
      record(dbf, s.code() == xb::StatusCode::NotExclusive
                      ? QStringLiteral("다른 사용자가 사용중입니다")
                      : QStringLiteral("테이블로 읽을 수 없습니다 (") + s.message() + ')');
    }
    held.push_back(std::move(table));
  }
  for (const fs::path& file : files) {
    shown(file.filename().string());
    auto hold = std::make_unique<FileHold>();
    if (!hold->hold(file, true)) record(file, QStringLiteral("다른 사용자가 사용중입니다"));
    doomed.push_back(std::move(hold));
  }
  if (!problems_.empty()) return false;

  for (size_t i = 0; i < tables_.size(); ++i) {
    if (!held[i]->isOpen()) continue;  // not made yet: nothing to empty
    if (xb::Status s = held[i]->zap(); !s)
      record(paths::resolve(data_, tableFileOf(tables_[i].fileText)), s.message());
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // The index's rollback file (.NSJ) goes with its index.
    for (const char* ext : {".DBF", ".SMT", ".NSX", ".NSJ"}) {
      std::error_code ec;
      fs::path f = siblingOf(files[i], ext);
      if (fs::exists(f, ec) && !fs::remove(f, ec))
        record(f, QStringLiteral("지울 수 없습니다 (") +
                      QString::fromLocal8Bit(ec.message().c_str()) + ')');
    }
    doomed[i]->release();
  }
  held.clear();
  // The emptied tables' tags, through their own open procedures.
  for (const TableEntry& entry : tables_) {
    xb::Table table;
    (void)entry.open(table, data_);
  }
  logClearing(now);
  return problems_.empty();
}

}  // namespace data
