// The restore run; see RestoreRun.h.
#include "data/RestoreRun.h"

#include <memory>

#include "data/ArchiveCheck.h"
#include "data/MoveList.h"
#include "data/RunPoint.h"
#include "platform/Paths.h"
#include "platform/ZipArchive.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace data {

namespace {

// Room kept free beyond the unpacked sizes: 4 << 20 is 4,194,304 bytes.
constexpr uint64_t kSpaceMargin = 4 << 20;

// `ext` must be given in upper case with its dot, since only the file's own extension is folded:
// "drm.dbf" matches ".DBF" but not ".dbf".
bool hasExt(const fs::path& file, const char* ext) {
  std::string e = file.extension().string();
  for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e == ext;
}

// The file of the same stem with another extension, DRM.DBF giving DRM.NSX, looked up through
// paths::resolve as the targets are, so that the two can be compared as paths.
fs::path sibling(const fs::path& dbf, const char* ext) {
  fs::path p = dbf;
  p.replace_extension(ext);
  return paths::resolve(dbf.parent_path(), p.filename().string());
}

// A failed query counts as no space at all; because the need includes the margin and is never
// zero, the run then refuses.
uint64_t fileSystemFreeSpace(const fs::path& folder) {
  std::error_code ec;
  fs::space_info space = fs::space(folder, ec);
  return ec ? 0 : space.available;
}

// The text promises that the current data is unchanged, so this may be used only before
// carryOutMoves has started.
xb::Status refused(const QString& why) {
  return xb::Status::error(xb::StatusCode::Corrupt,
                           QStringLiteral("이 백업파일로는 복구할 수 없습니다.\r") + why +
                               QStringLiteral("\r\r현재 자료는 바뀌지 않았습니다."));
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

// Works in four stages: judge the archive, unpack it into staging, take the existing tables
// exclusively, then hand one list of moves to carryOutMoves. Nothing replaces a current file
// before the last stage, so each earlier failure can simply return and let Cleanup empty the
// staging folder.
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

  fs::path staging = data_ / "TMP" / "RESTORE";
  std::error_code ec;
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code e;
      if (!folder.empty()) fs::remove_all(folder, e);
    }
  } cleanup{staging};

  // Unpacked beside the data folder first: a damaged member is found
  // before any current file is replaced.
  int total = static_cast<int>(plan.items.size());
  // unpacked[i], targets[i] and plan.items[i] speak of the same member. The staged files are named
  // by that index, so equal file names from different folders cannot collide.
  std::vector<fs::path> unpacked;
  for (int i = 0; i < total; ++i) {
    const ziparc::Member& m = reader.members()[plan.items[i].index];
    // One step more than there are members, the last being the moves: three members show 1/4, 2/4
    // and 3/4, then 4/4.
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

  // Targets, matched to existing names without regard to case.
  std::vector<fs::path> targets;
  std::vector<std::string> archived;
  for (const RestoreItem& item : plan.items) {
    fs::path folder = item.folder.empty() ? data_ : paths::resolve(data_, item.folder);
    fs::create_directories(folder, ec);
    targets.push_back(paths::resolve(folder, item.file));
  }
  auto inArchive = [&](const fs::path& file) {
    for (const fs::path& t : targets)
      if (paths::resolve(t.parent_path(), t.filename().string()) == file) return true;
    return false;
  };

  // These exclusive opens last until the moves are done, so no other station can open a table
  // while its files are being exchanged.
  std::vector<std::unique_ptr<xb::Table>> held;
  QString busy;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (plan.items[i].folder == "IMAGE" || !hasExt(targets[i], ".DBF")) continue;
    // Listed even when no current table exists, because a stray memo or index file of that name
    // must still be cleared away below.
    tables_.push_back(targets[i]);
    if (!fs::exists(targets[i], ec)) continue;
    auto table = std::make_unique<xb::Table>();
    xb::Status s = table->open(targets[i], xb::OpenMode::Exclusive);
    // Only a table in use stops the run. One that fails to open for another reason, such as
    // damage, is replaced without being held.
    if (s.code() == xb::StatusCode::NotExclusive || s.code() == xb::StatusCode::LockBusy)
      busy += QStringLiteral("\r  ") + QString::fromStdString(targets[i].filename().string());
    else if (s)
      held.push_back(std::move(table));
  }
  if (!busy.isEmpty()) {
    tables_.clear();
    return xb::Status::error(
        xb::StatusCode::NotExclusive,
        QStringLiteral("다른 사용자가 사용중인 자료가 있어 복구할 수 없습니다:") + busy +
            QStringLiteral("\r\r모든 컴퓨터에서 프로그램을 종료한 뒤 다시 복구하십시오."));
  }

  std::vector<MoveStep> steps;
  for (size_t i = 0; i < targets.size(); ++i)
    steps.push_back({MoveStep::Move, unpacked[i], targets[i]});
  int aside = 0;
  for (const fs::path& dbf : tables_) {
    // A memo file of another moment must not pair with the restored rows.
    fs::path memo = sibling(dbf, ".SMT");
    if (!inArchive(memo) && fs::exists(memo, ec))
      steps.push_back({MoveStep::Move, memo, staging / ("aside" + std::to_string(aside++))});
    fs::path index = sibling(dbf, ".NSX");
    // The old index describes the replaced rows; openTableFile builds a new one when it finds the
    // file missing.
    if (!inArchive(index)) steps.push_back({MoveStep::Remove, index, {}});
  }
  progress_.overall(total + 1, total + 1);
  xb::Status moved = carryOutMoves(data_, steps);
  held.clear();
  if (!moved) {
    // An empty path disarms Cleanup, which would otherwise delete the files the unfinished steps
    // move from.
    cleanup.folder.clear();  // the list still needs the unpacked files
    return moved;
  }
  // Counts every member put in place, memo and image files included, not just tables.
  restored_ = total;
  return xb::Status::ok();
}

}  // namespace data
