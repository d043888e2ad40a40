// The move list; see MoveList.h.
//
// On disk: the run first, "K\tRESTORE|PRECISE\t<detail>" (none in lists of
// earlier versions: a restore's), then one step a line,
// "M\t<from>\t<to>\t<size>\t<crc>" ("-" for a digest unknown) or
// "R\t<file>", paths as the system spells them (UTF-8).
#include "data/maintenance/MoveList.h"

#include <zlib.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "data/maintenance/FileHold.h"
#include "data/maintenance/FinishedRestoreMark.h"
#include "data/maintenance/Leftovers.h"
#include "data/maintenance/RunPoint.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace data {

namespace {

bool isPrecise(const SwitchRun& run) { return run.kind == RunKind::PreciseCheck; }

// The run as the notices name it, with its object particle.
QString runName(const SwitchRun& run) {
  return isPrecise(run) ? QStringLiteral("정밀검사를") : QStringLiteral("자료 복구를");
}

xb::Status stepFailed(const SwitchRun& run, const fs::path& file, const QString& why) {
  return xb::Status::error(xb::StatusCode::IoError,
                           (isPrecise(run) ? QStringLiteral("새로 만든 테이블을 제자리에 옮기지 "
                                                            "못했습니다: ")
                                           : QStringLiteral("복구한 화일을 제자리에 옮기지 "
                                                            "못했습니다: ")) +
                               QString::fromStdString(file.string()) + QStringLiteral("\r(") +
                               why + ')');
}

// Carries out one step; the failure names the file.
xb::Status runStep(const SwitchRun& run, const MoveStep& step) {
  std::error_code ec;
  if (step.kind == MoveStep::Remove) {
    // Removing a file that is already gone sets no error, so this step can be repeated after a
    // cut-off run.
    fs::remove(step.from, ec);
    if (ec) return stepFailed(run, step.from, fileErrorReason(ec));
  } else if (fs::exists(step.from, ec)) {
    // The rename replaces a file standing at the target, so the old one needs no removal first.
    fs::rename(step.from, step.to, ec);
    if (ec) return stepFailed(run, step.to, fileErrorReason(ec));
  } else {
    // Done only when the target holds what was to be moved there.
    FileDigest standing;
    // A missing source is normal when a list is run again after a break: the earlier run had
    // already moved it. Size and CRC of the target prove that; without a recorded digest nothing
    // can, and the step fails.
    if (!step.digest || !digestOf(step.to, &standing) || standing != *step.digest)
      return stepFailed(run, step.from, QStringLiteral("옮길 화일이 없어졌습니다"));
  }
  // Reached after a removal and after a move found already done too, not only after a rename.
  reachRunPoint(RunPoint::MoveDone);
  return xb::Status::ok();
}

// Empty fields are kept and there is at least one field, even for an empty line, so parse() may
// read f[0] without a check.
std::vector<std::string> tabFields(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
    out.push_back(line.substr(at, tab - at));
  out.push_back(line.substr(at));
  return out;
}

std::vector<MoveStep> parse(const std::string& text, SwitchRun* run) {
  std::vector<MoveStep> steps;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = tabFields(line);
    // Without a K line *run keeps what the caller put in it.
    if (f[0] == "K" && f.size() == 3)
      *run = {f[1] == "PRECISE" ? RunKind::PreciseCheck : RunKind::Restore, f[2]};
    if (f[0] == "R" && f.size() == 2) steps.push_back({MoveStep::Remove, f[1], {}});
    // Lines of no known shape are skipped. An M line with three fields is still a valid move, only
    // without a digest.
    if (f[0] != "M" || f.size() < 3) continue;
    MoveStep step{MoveStep::Move, f[1], f[2]};
    if (f.size() == 5 && f[3] != "-")
      step.digest = FileDigest{std::stoull(f[3]), uint32_t(std::stoul(f[4]))};
    steps.push_back(step);
  }
  return steps;
}

std::string listText(const SwitchRun& run, const std::vector<MoveStep>& steps) {
  // parse() splits on tabs and line breaks and nothing is escaped, so neither the detail nor a
  // path may contain them.
  std::string text = std::string("K\t") + (isPrecise(run) ? "PRECISE" : "RESTORE") + "\t" +
                     run.detail + "\n";
  for (const MoveStep& s : steps) {
    if (s.kind == MoveStep::Remove) {
      text += "R\t" + s.from.string() + "\n";
      continue;
    }
    text += "M\t" + s.from.string() + "\t" + s.to.string() + "\t";
    // Both digest columns are written in either case, so a move line has five fields: size 1200
    // and CRC 77 end it with "1200", a tab and "77", an unknown digest with two dashes.
    text += s.digest ? std::to_string(s.digest->size) + "\t" + std::to_string(s.digest->crc)
                     : std::string("-\t-");
    text += "\n";
  }
  return text;
}

bool extensionIs(const fs::path& file, const char* ext) {
  return cp949::upperAscii(file.extension().string()) == ext;
}

// The tables a list replaces or whose memo or index file it changes.
std::vector<fs::path> tablesOf(const std::vector<MoveStep>& steps) {
  // A set, so a table whose .DBF, .SMT and .NSX are all in the list comes out once.
  std::set<fs::path> tables;
  for (const MoveStep& s : steps) {
    // For a move the target counts, since that is the file in use; a removal has only its source.
    const fs::path& file = s.kind == MoveStep::Move ? s.to : s.from;
    for (const char* ext : {".DBF", ".SMT", ".NSX"})
      if (extensionIs(file, ext)) {
        fs::path dbf = file;
        dbf.replace_extension(".DBF");
        tables.insert(paths::resolve(dbf.parent_path(), dbf.filename().string()));
      }
  }
  return {tables.begin(), tables.end()};
}

}  // namespace

bool digestOf(const fs::path& file, FileDigest* digest) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::vector<char> buffer(1 << 20);
  uLong crc = crc32(0L, Z_NULL, 0);
  uint64_t size = 0;
  // The last read comes up short and ends the loop, but gcount() still tells how much it got, so
  // the tail is counted. An empty file gives size 0 and CRC 0 and succeeds.
  while (in) {
    in.read(buffer.data(), std::streamsize(buffer.size()));
    const auto got = in.gcount();
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), uInt(got));
    size += uint64_t(got);
  }
  // End of file sets eof and fail but not bad, so only a real read error is refused here; *digest
  // is then left as it was.
  if (in.bad()) return false;
  *digest = FileDigest{size, uint32_t(crc)};
  return true;
}

fs::path moveListPath(const fs::path& dataFolder) { return dataFolder / "TMP" / "RESTORE.MOV"; }

xb::Status carryOutMoves(const fs::path& dataFolder, const std::vector<MoveStep>& given,
                         const std::function<void()>& allDone, const SwitchRun& run) {
  std::vector<MoveStep> steps = given;
  // Taken before anything moves, because the source is gone after its rename and runStep() needs
  // the digest to recognise a finished step. A digest already given is kept; a source that cannot
  // be read goes into the list without one.
  for (MoveStep& s : steps)
    if (FileDigest d; s.kind == MoveStep::Move && !s.digest && digestOf(s.from, &d)) s.digest = d;
  fs::path list = moveListPath(dataFolder);
  std::error_code ec;
  fs::create_directories(list.parent_path(), ec);
  // The list must be written before the first step, as it is all that finishPendingMoves() has to
  // go on after a break. If it cannot be written, nothing has been moved yet.
  if (!writeFileAtomically(list, listText(run, steps)))
    return stepFailed(run, list, fileErrorReason(std::make_error_code(std::errc::io_error)));
  // The first failing step ends the run and leaves the list in place, so the next start can take
  // up the remaining steps.
  for (const MoveStep& step : steps)
    if (xb::Status s = runStep(run, step); !s)
      return xb::Status::error(s.code(), s.message() +
                                             QStringLiteral("\r\r프로그램을 다시 시작하면 나머지 "
                                                            "화일을 옮겨 ") +
                                             runName(run) + QStringLiteral(" 마저 끝냅니다."));
  // Called while the list still exists. A run cut off between here and the removal is simply gone
  // through again, its moves recognised by their digests.
  if (allDone) allDone();
  reachRunPoint(RunPoint::SwitchRecorded);
  fs::remove(list, ec);
  reachRunPoint(RunPoint::ListRemoved);
  return xb::Status::ok();
}

xb::Status finishPendingMoves(const fs::path& dataFolder, QString* notice) {
  fs::path list = moveListPath(dataFolder);
  std::ifstream in(list, std::ios::binary);
  // No list means no run was cut off; *notice stays untouched.
  if (!in) return xb::Status::ok();
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  SwitchRun run;
  const std::vector<MoveStep> steps = parse(text.str(), &run);
  // Nobody may have a table open that the list changes under them.
  std::vector<std::unique_ptr<FileHold>> held;
  QString busy;
  for (const fs::path& dbf : tablesOf(steps)) {
    std::error_code ec;
    // A table that is not in place yet cannot be open anywhere, so there is nothing to hold.
    if (!fs::exists(dbf, ec)) continue;
    auto hold = std::make_unique<FileHold>();
    // The busy tables are gathered rather than stopping at the first, so the message names them
    // all. Returning then leaves the list and the files as they were, for a later start.
    if (hold->hold(dbf, true).code() == xb::StatusCode::NotExclusive)
      busy += QStringLiteral("\r  ") + QString::fromStdString(dbf.filename().string());
    held.push_back(std::move(hold));
  }
  if (!busy.isEmpty())
    return xb::Status::error(
        xb::StatusCode::NotExclusive,
        QStringLiteral("지난번에 끊긴 ") + runName(run) +
            QStringLiteral(" 마저 끝내야 하는데, 다른 사용자가 사용중인 자료가 있습니다:") + busy +
            QStringLiteral("\r\r모든 컴퓨터에서 프로그램을 종료한 뒤 한 컴퓨터에서 프로그램을 "
                           "다시 시작하면 ") +
            runName(run) + QStringLiteral(" 마저 끝냅니다. 그 전에는 자료 작업을 하지 마십시오."));
  // Every step that can be done is done; the list goes either way, so a
  // step that cannot be done is told at this start and not at every one.
  QString failed;
  for (const MoveStep& step : steps)
    if (xb::Status s = runStep(run, step); !s) failed += QStringLiteral("\r") + s.message();
  std::error_code ec;
  // Goes before removeStagingFolders(), which requires that no list is pending.
  fs::remove(list, ec);
  held.clear();
  removeStagingFolders(dataFolder);
  // The PCs already running read tables that changed under them.
  markRestoreFinished(dataFolder, run.kind);
  // Only the precise check's messages use the detail, as the folder with the data from before the
  // check.
  const QString copyFolder = QString::fromStdString(run.detail);
  if (!failed.isEmpty())
    return xb::Status::error(
        xb::StatusCode::IoError,
        QStringLiteral("지난번에 끊긴 ") + runName(run) + QStringLiteral(" 마저 끝내지 못했습니다.") +
            failed +
            (isPrecise(run)
                 ? QStringLiteral("\r\r일부 테이블은 검사 전의 것이며, 검사 전 자료는 ") +
                       copyFolder +
                       QStringLiteral(" 폴더에 있습니다. 원인을 없앤 뒤 시스템점검(정밀검사)을 "
                                      "다시 실행하십시오.")
                 : QStringLiteral("\r\r일부 화일은 복구 전의 것입니다. 원인을 없앤 뒤 같은 "
                                  "백업파일로 다시 복구하십시오.")));
  // Set only when a pending list was carried out in full; a failure is told through the returned
  // status instead.
  if (notice)
    *notice = isPrecise(run)
                  ? QStringLiteral("지난번 정밀검사가 새 테이블을 제자리에 옮기는 도중에 끊겨, "
                                   "남은 테이블을 옮겨 정밀검사를 마저 끝냈습니다.\r\r모든 "
                                   "테이블이 새로 만든 것이며, 검사 전 자료는 ") +
                        copyFolder + QStringLiteral(" 폴더에 있습니다.")
                  : QStringLiteral("지난번 자료 복구가 도중에 끊겨, 남은 화일을 제자리에 옮겨 "
                                   "복구를 마저 끝냈습니다.\r\r복구된 자료를 확인하고 "
                                   "시스템점검을 실행하십시오.");
  return xb::Status::ok();
}

xb::Status finishInterruptedRestore(const fs::path& dataFolder, QString* notice) {
  std::error_code ec;
  // Looked at before locking, so an ordinary start neither waits on the lock nor creates TMP and
  // the lock file.
  if (!fs::exists(moveListPath(dataFolder), ec)) return xb::Status::ok();
  FileHold lock;
  if (!holdRestoreLock(dataFolder, &lock))
    return xb::Status::error(
        xb::StatusCode::NotExclusive,
        QStringLiteral("다른 컴퓨터에서 자료 복구나 정밀검사가 화일을 제자리에 옮기는 중입니다. "
                       "그 작업이 끝난 뒤 다시 하십시오."));
  // The lock lasts until this returns. If another PC finished the list between the test above and
  // the lock, the file is gone and the call returns ok without doing anything.
  return finishPendingMoves(dataFolder, notice);
}

}  // namespace data
