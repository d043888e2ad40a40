// The restore run; see RestoreRun.h.
#include "data/maintenance/RestoreRun.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>

#include "data/maintenance/ArchiveCheck.h"
#include "data/maintenance/FileHold.h"
#include "data/maintenance/FreeSpace.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/RunMark.h"
#include "data/maintenance/RunPoint.h"
#include "data/maintenance/TableMemberCheck.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/ZipArchive.h"

namespace fs = std::filesystem;

namespace data {

namespace {

constexpr uint64_t kSpaceMargin = 4 << 20;

bool hasExt(const fs::path& file, const char* ext) {
  std::string e = file.extension().string();
  for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e == ext;
}

fs::path sibling(const fs::path& dbf, const char* ext) {
  fs::path p = dbf;
  p.replace_extension(ext);
  return paths::resolve(dbf.parent_path(), p.filename().string());
}

xb::Status refused(const QString& why) {
  return xb::Status::error(xb::StatusCode::Corrupt,
                           QStringLiteral("이 백업파일로는 복구할 수 없습니다.\r") + why +
                               QStringLiteral("\r\r현재 자료는 바뀌지 않았습니다."));
}

std::string upper(const std::string& s) { return cp949::upperAscii(s); }

// The folders whose index files a restore removes, so that every table
// there builds its tags anew at its next open (MONTH keeps its own: the
// archive brings them).
std::vector<fs::path> indexFolders(const fs::path& data) {
  return {data, paths::resolve(data, "COIN"), paths::resolve(data, "TIME"),
          paths::resolve(data, "DATA")};
}

std::vector<fs::path> indexFilesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && hasExt(entry.path(), ".NSX")) out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Why `target` cannot take a restored file, or an empty text: judged for
// every member before the first table is replaced, so that the renames
// cannot fail on a name or a place.
QString placeProblem(const fs::path& target) {
  std::error_code ec;
  if (fs::exists(target, ec) && !fs::is_regular_file(target, ec))
    return QStringLiteral("같은 이름의 폴더나 특수 화일이 있습니다");
  long longest = ::pathconf(target.parent_path().c_str(), _PC_NAME_MAX);
  if (target.filename().string().size() > static_cast<size_t>(longest > 0 ? longest : 255))
    return QStringLiteral("화일 이름이 너무 깁니다");
  if (target.string().size() >= PATH_MAX) return QStringLiteral("경로가 너무 깁니다");
  return {};
}

}  // namespace

void DeleteIndexFiles(const std::vector<fs::path>& tables) {
  for (const fs::path& dbf : tables) {
    std::error_code ec;
    fs::remove(sibling(dbf, ".NSX"), ec);
  }
}

RestoreRun::RestoreRun(fs::path dataFolder, std::vector<std::string> tableNames,
                       RunProgress& progress)
    : data_(std::move(dataFolder)),
      tableNames_(std::move(tableNames)),
      progress_(progress),
      freeSpace_(fileSystemFreeSpace) {}

xb::Status RestoreRun::run(const fs::path& archive) {
  restored_ = 0;
  tables_.clear();
  ziparc::ZipReader reader;
  if (xb::Status s = reader.open(archive); !s) return refused(s.message());
  ArchivePlan plan = planRestore(reader.members(), tableNames_);
  if (!plan.refusal.isEmpty()) return refused(plan.refusal);

  uint64_t needed = kSpaceMargin;
  for (const RestoreItem& item : plan.items) needed += reader.members()[item.index].size;
  if (freeSpace_(data_) < needed)
    return refused(QStringLiteral("디스크 공간이 부족합니다 (필요: %1 바이트)").arg(needed));

  // One restore at a time; a switch another run left cut off is finished
  // first (or the run refused, telling why), its files untouched.
  FileHold restoring;
  if (xb::Status s = holdRestoreLock(data_, &restoring); !s)
    return refused(QStringLiteral("다른 컴퓨터에서 복구 작업중입니다"));
  QString earlier;
  if (xb::Status s = finishPendingMoves(data_, &earlier); !s) return s;
  if (!earlier.isEmpty()) progress_.notice(earlier);
  RunMark running;  // a kill from here on is told at the next start
  running.begin(data_, RunKind::Restore, archive.string());
  // A folder of this run's own: no other run's members are ever in it.
  StagingFolder ownFolder(data_);
  const fs::path& staging = ownFolder.path();
  if (staging.empty()) return refused(QStringLiteral("임시 폴더(TMP)를 만들 수 없습니다"));
  std::error_code ec;

  // Unpacked beside the data folder first: a damaged member is found
  // before any current file is replaced.
  int total = static_cast<int>(plan.items.size());
  std::vector<fs::path> unpacked;
  for (int i = 0; i < total; ++i) {
    const ziparc::Member& m = reader.members()[plan.items[i].index];
    progress_.overall(i + 1, total + 1);
    QString label = QString::fromStdString(m.name);
    fs::path out = staging / std::to_string(i);
    xb::Status s = reader.extract(
        plan.items[i].index, out,
        [&](const std::string&, int percent, int) { progress_.file(label, percent); });
    if (!s) return refused(s.message());
    unpacked.push_back(out);
    reachRunPoint(RunPoint::MemberUnpacked);
  }

  // Every table member must be a table of its name, with its memo member,
  // before any current file is replaced.
  std::map<std::string, size_t> byName;  // "FOLDER/NAME" upper-cased -> item
  for (size_t i = 0; i < plan.items.size(); ++i)
    byName[upper(plan.items[i].folder + "/" + plan.items[i].file)] = i;
  for (size_t i = 0; i < plan.items.size(); ++i) {
    const RestoreItem& item = plan.items[i];
    if (item.folder == "IMAGE" || !hasExt(item.file, ".DBF")) continue;
    std::string memoKey = upper(item.folder + "/" + item.file);
    memoKey.replace(memoKey.size() - 3, 3, "SMT");
    auto memo = byName.find(memoKey);
    fs::path scratch = staging / "CHECK";
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch, ec);
    QString why = judgeTableMember(item.folder, item.file, unpacked[i],
                                   memo == byName.end() ? fs::path() : unpacked[memo->second],
                                   scratch);
    fs::remove_all(scratch, ec);
    if (!why.isEmpty())
      return refused(QString::fromStdString(item.folder.empty() ? item.file
                                                                : item.folder + "/" + item.file) +
                     QStringLiteral(" (") + why + ')');
  }

  // Targets, matched to existing names without regard to case.
  std::vector<fs::path> targets;
  std::vector<std::string> archived;
  for (const RestoreItem& item : plan.items) {
    fs::path folder = item.folder.empty() ? data_ : paths::resolve(data_, item.folder);
    fs::create_directories(folder, ec);
    targets.push_back(paths::resolve(folder, item.file));
  }
  for (size_t i = 0; i < targets.size(); ++i)
    if (QString why = placeProblem(targets[i]); !why.isEmpty())
      return refused(QString::fromStdString(reader.members()[plan.items[i].index].name) +
                     QStringLiteral(" (") + why + ')');
  auto inArchive = [&](const fs::path& file) {
    for (const fs::path& t : targets)
      if (paths::resolve(t.parent_path(), t.filename().string()) == file) return true;
    return false;
  };

  // Held exclusively: every table replaced, and every table of the data
  // folder, COIN, TIME and DATA whose index file goes. None may be open
  // elsewhere, or nothing is replaced.
  std::vector<fs::path> indexes;
  for (const fs::path& folder : indexFolders(data_))
    for (const fs::path& index : indexFilesIn(folder)) indexes.push_back(index);
  std::vector<fs::path> toHold;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (plan.items[i].folder == "IMAGE" || !hasExt(targets[i], ".DBF")) continue;
    tables_.push_back(targets[i]);
    toHold.push_back(targets[i]);
  }
  for (const fs::path& index : indexes) toHold.push_back(sibling(index, ".DBF"));
  std::sort(toHold.begin(), toHold.end());
  toHold.erase(std::unique(toHold.begin(), toHold.end()), toHold.end());
  std::vector<std::unique_ptr<FileHold>> held;
  QString busy;
  for (const fs::path& dbf : toHold) {
    if (!fs::exists(dbf, ec)) continue;
    auto hold = std::make_unique<FileHold>();
    xb::Status s = hold->hold(dbf, true);
    if (s.code() == xb::StatusCode::NotExclusive)
      busy += QStringLiteral("\r  ") + QString::fromStdString(dbf.filename().string());
    else if (s)
      held.push_back(std::move(hold));
  }
  if (!busy.isEmpty()) {
    tables_.clear();
    return xb::Status::error(
        xb::StatusCode::NotExclusive,
        QStringLiteral("다른 사용자가 사용중인 자료가 있어 복구할 수 없습니다:") + busy +
            QStringLiteral("\r\r모든 컴퓨터에서 프로그램을 종료한 뒤 다시 복구하십시오."));
  }

  std::vector<MoveStep> steps;
  for (size_t i = 0; i < targets.size(); ++i) {
    const ziparc::Member& m = reader.members()[plan.items[i].index];
    steps.push_back({MoveStep::Move, unpacked[i], targets[i], FileDigest{m.size, m.crc}});
  }
  int aside = 0;
  for (const fs::path& dbf : tables_) {
    // A memo file of another moment must not pair with the restored rows.
    fs::path memo = sibling(dbf, ".SMT");
    if (!inArchive(memo) && fs::exists(memo, ec))
      steps.push_back({MoveStep::Move, memo, staging / ("aside" + std::to_string(aside++))});
    fs::path index = sibling(dbf, ".NSX");
    if (!inArchive(index)) steps.push_back({MoveStep::Remove, index, {}});
  }
  for (const fs::path& index : indexes)
    if (!inArchive(index)) steps.push_back({MoveStep::Remove, index, {}});
  progress_.overall(total + 1, total + 1);
  xb::Status moved = carryOutMoves(data_, steps, [&] { running.reached(RunPhase::kMoved); });
  held.clear();
  if (!moved) {
    ownFolder.keep();  // the list still needs the unpacked files
    return moved;
  }
  restored_ = total;
  return xb::Status::ok();
}

}  // namespace data
