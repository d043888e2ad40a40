// The backup run; see BackupRun.h.
//
// Only what this run copied goes into the archive, never the whole staging
// folder: BackUp is never emptied, so archiving it whole would bring back
// files deleted since, keep an old copy where a new one failed, and nest
// every archive saved into BackUp into every later one.
#include "data/maintenance/BackupRun.h"

#include "data/maintenance/HeldTables.h"
#include "data/maintenance/MemoScan.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/RunMark.h"
#include "data/maintenance/RunPoint.h"
#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/ZipArchive.h"
#include "platform/table/FileHandle.h"

namespace fs = std::filesystem;

namespace data {

const char* const kBackupFolders[5] = {"COIN", "TIME", "DATA", "MONTH", "IMAGE"};

namespace {

bool hasExtension(const fs::path& file, const char* ext) {
  std::string e = file.extension().string();
  if (e.size() != std::string(ext).size()) return false;
  for (size_t i = 0; i < e.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(e[i])) != ext[i]) return false;
  return true;
}

// Regular files of `folder`, by full name (a listing's 12-byte names would
// miss long ones), sorted so every run takes them in one order. An index's
// rollback file (.NSJ) belongs to the index open on this folder, not to a
// copy.
std::vector<fs::path> filesOf(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && !hasExtension(entry.path(), ".BAK") &&
        !hasExtension(entry.path(), ".NSJ"))
      out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

fs::path memoOf(const fs::path& dbf) {
  fs::path memo = dbf;
  memo.replace_extension(".SMT");
  return paths::resolve(dbf.parent_path(), memo.filename().string());
}

QString nameText(const std::string& name) { return QString::fromStdString(name); }

}  // namespace

BackupRun::BackupRun(fs::path dataFolder, std::vector<std::string> tableNames,
                     RunProgress& progress)
    : data_(std::move(dataFolder)), tables_(std::move(tableNames)), progress_(progress) {}

std::vector<BackupRun::Copy> BackupRun::plan(std::vector<std::string>* missingMemos) const {
  std::vector<Copy> copies;
  auto add = [&](const fs::path& from, const std::string& name) {
    std::error_code ec;
    if (fs::is_regular_file(from, ec)) copies.push_back({from, name});
  };
  // A memo file missing beside a table that needs it is told, never made.
  auto addMemo = [&](const fs::path& dbf, const fs::path& memo, const std::string& name,
                     bool wanted) {
    std::error_code ec;
    if (fs::is_regular_file(memo, ec))
      copies.push_back({memo, name});
    else if (missingMemos && fs::is_regular_file(dbf, ec) && wanted)
      missingMemos->push_back(name);
  };
  for (const char* folder : kBackupFolders) {
    bool tablesOnly = std::string(folder) == "COIN" || std::string(folder) == "TIME" ||
                      std::string(folder) == "DATA";
    for (const fs::path& file : filesOf(paths::resolve(data_, folder))) {
      std::string prefix = std::string(folder) + "/";
      if (!tablesOnly) {
        add(file, prefix + file.filename().string());
      } else if (hasExtension(file, ".DBF")) {
        add(file, prefix + file.filename().string());
        fs::path memo = memoOf(file);
        addMemo(file, memo, prefix + memo.filename().string(),
                missingMemos && declaresMemoFields(file));
      }
    }
  }
  for (const std::string& entry : tables_) {
    std::string dbf = entry.substr(0, entry.find('/'));
    add(paths::resolve(data_, dbf), dbf);
    if (entry.find("/SMT") != std::string::npos) {
      std::string memo = fs::path(dbf).replace_extension(".SMT").string();
      addMemo(paths::resolve(data_, dbf), paths::resolve(data_, memo), memo, true);
    }
  }
  return copies;
}

xb::Status BackupRun::copyAll(const fs::path& staging, std::vector<Copy>* copied) {
  std::vector<fs::path> tables;
  for (const Copy& c : plan(nullptr))
    if (hasExtension(c.from, ".DBF")) tables.push_back(c.from);
  HeldTables held;
  if (xb::Status s = held.hold(tables, xb::lockTimeout()); !s)
    return xb::Status::error(s.code(),
                             s.message() + QStringLiteral("\r\r다른 컴퓨터의 작업이 끝난 뒤 "
                                                          "다시 백업하십시오."));
  // Listed again under the locks: another PC may have added a file.
  missingMemos_.clear();
  *copied = plan(&missingMemos_);
  // A table without its memo file could never be restored (nor opened):
  // an archive claiming to hold it would fail the office when needed.
  if (!missingMemos_.empty()) {
    QString names;
    for (const std::string& m : missingMemos_) names += QStringLiteral("\r  ") + nameText(m);
    return xb::Status::error(
        xb::StatusCode::NotFound,
        QStringLiteral("다음 메모 화일이 없어 백업할 수 없습니다:") + names +
            QStringLiteral("\r\r메모 화일이 없는 테이블은 열 수도, 복구할 수도 없습니다. 메모 "
                           "화일을 제자리에 되돌려 놓거나, 되찾을 수 없으면 시스템점검의 "
                           "[정밀검사]로 빈 메모 화일을 새로 만든 뒤 다시 백업하십시오."));
  }
  const std::vector<Copy>& copies = *copied;
  int maximum = static_cast<int>(copies.size()) + 100;
  for (size_t i = 0; i < copies.size(); ++i) {
    const Copy& c = copies[i];
    progress_.overall(static_cast<int>(i) + 1, maximum);
    progress_.file(nameText(c.name), 0);
    xb::Status s = copyFileBytes(c.from, staging / c.name, [&](uint64_t done, uint64_t total) {
      progress_.file(nameText(c.name), total ? static_cast<int>(done * 100 / total) : 100);
    });
    if (!s) return s;
  }
  return xb::Status::ok();
}

namespace {

// Whether `file` is an earlier backup archive: a zip file under a name the
// backup gives its archives. Only such a file may be replaced by a new one.
bool isEarlierArchive(const fs::path& file) {
  if (!hasExtension(file, ".ZIP2") && !hasExtension(file, ".ZIP") && !hasExtension(file, ".BZIP"))
    return false;
  xb::FileHandle handle;
  char magic[4];
  return xb::FileHandle::open(file, false, &handle) && handle.readAt(0, sizeof magic, magic) &&
         magic[0] == 'P' && magic[1] == 'K' &&
         ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

}  // namespace

QString BackupRun::targetProblem(const fs::path& archive) const {
  for (const char* ext : {".DBF", ".SMT", ".NSX"})
    if (hasExtension(archive, ext)) return QStringLiteral("테이블 화일의 이름입니다");
  std::error_code ec;
  if (!fs::exists(archive, ec)) return {};
  if (!fs::is_regular_file(archive, ec)) return QStringLiteral("화일이 아닙니다");
  for (const Copy& c : plan(nullptr))
    if (fs::equivalent(archive, c.from, ec)) return QStringLiteral("백업할 자료 화일입니다");
  // Settings, templates, pictures: whatever stands there is not ours to
  // overwrite unless an earlier backup wrote it.
  if (!isEarlierArchive(archive)) return QStringLiteral("백업파일이 아닌 화일이 있습니다");
  return {};
}

xb::Status BackupRun::checkTarget(const fs::path& archive) const {
  QString why = targetProblem(archive);
  if (why.isEmpty()) return xb::Status::ok();
  return xb::Status::error(xb::StatusCode::InvalidArgument,
                           QStringLiteral("이 이름으로는 백업파일을 만들 수 없습니다: ") +
                               QString::fromStdString(archive.filename().string()) +
                               QStringLiteral(" (") + why +
                               QStringLiteral(")\r\r다른 이름(.ZIP2)으로 다시 저장하십시오."));
}

xb::Status BackupRun::run(const fs::path& archive) {
  archived_.clear();
  missingMemos_.clear();
  // The archive is never written over a file of the data folder's tables,
  // nor over any file but an earlier archive, whatever the save dialog was
  // told.
  if (xb::Status refused = checkTarget(archive); !refused) return refused;
  // A restore cut off half-way is finished first: no archive of a folder
  // half old and half restored.
  QString earlier;
  if (xb::Status s = finishInterruptedRestore(data_, &earlier); !s) return s;
  if (!earlier.isEmpty()) progress_.notice(earlier);
  RunMark running;  // a kill from here on is told at the next start
  running.begin(data_, RunKind::Backup, archive.string());
  fs::path staging = paths::resolve(data_, "BackUp");
  std::error_code ec;
  fs::create_directories(staging, ec);
  for (const char* folder : kBackupFolders) fs::create_directories(staging / folder, ec);
  if (ec)
    return xb::Status::error(xb::StatusCode::IoError,
                             QStringLiteral("백업 폴더를 만들 수 없습니다: ") +
                                 QString::fromStdString(staging.string()));
  std::vector<Copy> copies;
  if (xb::Status s = copyAll(staging, &copies); !s) return s;

  std::vector<ziparc::Input> inputs;
  for (const Copy& c : copies) inputs.push_back({staging / c.name, c.name});
  int base = static_cast<int>(copies.size());
  xb::Status s = ziparc::writeArchive(
      archive, inputs, [&](const std::string& member, int memberPercent, int overallPercent) {
        progress_.file(nameText(member), memberPercent);
        progress_.overall(base + overallPercent, base + 100);
      });
  if (!s) return s;
  running.reached(RunPhase::kArchiveWritten);
  reachRunPoint(RunPoint::ArchiveWritten);
  for (const Copy& c : copies) archived_.push_back(c.name);
  return s;
}

}  // namespace data
