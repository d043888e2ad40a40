// The restore's move list; see MoveList.h.
//
// On disk: one step a line, "M\t<from>\t<to>" or "R\t<file>", paths as the
// system spells them (UTF-8).
#include "data/maintenance/MoveList.h"

#include <fstream>
#include <sstream>

#include "data/maintenance/FinishedRestoreMark.h"
#include "data/maintenance/RunPoint.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"

namespace fs = std::filesystem;

namespace data {

namespace {

xb::Status stepFailed(const fs::path& file, const std::error_code& ec) {
  return xb::Status::error(xb::StatusCode::IoError,
                           QStringLiteral("복구한 화일을 제자리에 옮기지 못했습니다: ") +
                               QString::fromStdString(file.string()) + QStringLiteral("\r(") +
                               fileErrorReason(ec) + ')');
}

// Carries out one step; the failure names the file.
xb::Status runStep(const MoveStep& step) {
  std::error_code ec;
  if (step.kind == MoveStep::Remove) {
    fs::remove(step.from, ec);
    if (ec) return stepFailed(step.from, ec);
  } else {
    if (!fs::exists(step.from, ec) && fs::exists(step.to, ec)) return xb::Status::ok();
    fs::rename(step.from, step.to, ec);
    if (ec) return stepFailed(step.to, ec);
  }
  reachRunPoint(RunPoint::MoveDone);
  return xb::Status::ok();
}

std::vector<MoveStep> parse(const std::string& text) {
  std::vector<MoveStep> steps;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find('\t');
    if (a == std::string::npos) continue;
    if (line[0] == 'R') {
      steps.push_back({MoveStep::Remove, line.substr(a + 1), {}});
      continue;
    }
    size_t b = line.find('\t', a + 1);
    if (line[0] == 'M' && b != std::string::npos)
      steps.push_back({MoveStep::Move, line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return steps;
}

}  // namespace

fs::path moveListPath(const fs::path& dataFolder) { return dataFolder / "TMP" / "RESTORE.MOV"; }

xb::Status carryOutMoves(const fs::path& dataFolder, const std::vector<MoveStep>& steps) {
  std::string text;
  for (const MoveStep& s : steps)
    text += s.kind == MoveStep::Move ? "M\t" + s.from.string() + "\t" + s.to.string() + "\n"
                                     : "R\t" + s.from.string() + "\n";
  fs::path list = moveListPath(dataFolder);
  std::error_code ec;
  fs::create_directories(list.parent_path(), ec);
  if (!writeFileAtomically(list, text))
    return stepFailed(list, std::make_error_code(std::errc::io_error));
  for (const MoveStep& step : steps)
    if (xb::Status s = runStep(step); !s)
      return xb::Status::error(
          s.code(), s.message() + QStringLiteral("\r\r프로그램을 다시 시작하면 나머지 화일을 "
                                                 "옮겨 복구를 마저 끝냅니다."));
  fs::remove(list, ec);
  return xb::Status::ok();
}

xb::Status finishInterruptedRestore(const fs::path& dataFolder, QString* notice) {
  fs::path list = moveListPath(dataFolder);
  std::ifstream in(list, std::ios::binary);
  if (!in) return xb::Status::ok();
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  // Every step that can be done is done; the list goes either way, so a
  // step that cannot be done is told at this start and not at every one.
  QString failed;
  for (const MoveStep& step : parse(text.str()))
    if (xb::Status s = runStep(step); !s) failed += QStringLiteral("\r") + s.message();
  std::error_code ec;
  fs::remove(list, ec);
  // The PCs already running read tables that changed under them.
  markRestoreFinished(dataFolder);
  if (!failed.isEmpty())
    return xb::Status::error(
        xb::StatusCode::IoError,
        QStringLiteral("지난번에 끊긴 자료 복구를 마저 끝내지 못했습니다.") + failed +
            QStringLiteral("\r\r일부 화일은 복구 전의 것입니다. 원인을 없앤 뒤 같은 백업파일로 "
                           "다시 복구하십시오."));
  if (notice)
    *notice = QStringLiteral("지난번 자료 복구가 도중에 끊겨, 남은 화일을 제자리에 옮겨 복구를 "
                             "마저 끝냈습니다.\r\r복구된 자료를 확인하고 시스템점검을 "
                             "실행하십시오.");
  return xb::Status::ok();
}

}  // namespace data
