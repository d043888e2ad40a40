// The finished-restore mark; see FinishedRestoreMark.h.
#include "data/maintenance/FinishedRestoreMark.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace data {

namespace {

fs::path markPath(const fs::path& dataFolder) { return dataFolder / "TMP" / "RESTORE.END"; }

constexpr char kRestoreLine[] = "RESTORE";
constexpr char kPreciseLine[] = "PRECISE";

}  // namespace

void markRestoreFinished(const fs::path& dataFolder, RunKind kind) {
  // The clock and the process tell this finish from every other one; the
  // second line names the run finished.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string mark =
      std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + " " +
      std::to_string(::getpid()) + "\n" +
      (kind == RunKind::PreciseCheck ? kPreciseLine : kRestoreLine) + "\n";
  std::error_code ec;
  fs::create_directories(markPath(dataFolder).parent_path(), ec);
  (void)writeFileAtomically(markPath(dataFolder), mark);
}

FinishedRestoreWatch::FinishedRestoreWatch(fs::path dataFolder)
    : file_(markPath(dataFolder)), seen_(read()) {}

std::string FinishedRestoreWatch::read() const {
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

QString FinishedRestoreWatch::takeNotice() {
  std::string now = read();
  if (now == seen_) return {};
  seen_ = std::move(now);
  // Marks of earlier versions name no run: theirs were restores.
  if (seen_.find(std::string("\n") + kPreciseLine) != std::string::npos)
    return QStringLiteral(
        "다른 PC에서 도중에 끊겼던 정밀검사(시스템점검)를 마저 끝냈습니다.\r\r"
        "이 PC가 열어 둔 테이블은 정밀검사로 새로 만든 테이블로 바뀌었습니다. 지금 하던 작업을 "
        "저장하지 말고 프로그램을 종료한 뒤 다시 시작하십시오.");
  return QStringLiteral(
      "다른 PC에서 도중에 끊겼던 자료 복구를 마저 끝냈습니다.\r\r"
      "이 PC가 열어 둔 자료는 복구한 자료로 바뀌었습니다. 지금 하던 작업을 저장하지 말고 "
      "프로그램을 종료한 뒤 다시 시작하십시오.");
}

}  // namespace data
