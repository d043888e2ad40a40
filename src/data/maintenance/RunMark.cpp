// Marks of running maintenance runs; see RunMark.h.
#include "data/maintenance/RunMark.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/maintenance/MoveList.h"
#include "platform/table/FileHandle.h"

namespace fs = std::filesystem;

namespace data {

namespace {

struct KindName {
  RunKind kind;
  const char* file;
};
constexpr KindName kMarks[] = {{RunKind::Backup, "BACKUP.RUN"},
                               {RunKind::Restore, "RESTORE.RUN"},
                               {RunKind::PreciseCheck, "PRECISE.RUN"}};

fs::path markPath(const fs::path& data, RunKind kind) {
  for (const KindName& k : kMarks)
    if (k.kind == kind) return data / "TMP" / k.file;
  return {};
}

QString shown(const std::string& text) { return QString::fromStdString(text); }

// The unfinished archive of a backup: "<archive>.part" and the file the
// zip library writes before renaming it to that ("<archive>.part.XXXXXX").
void removeUnfinishedArchive(const fs::path& archive) {
  const std::string prefix = archive.filename().string() + ".part";
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (const auto& entry : fs::directory_iterator(archive.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name == prefix || name.rfind(prefix + ".", 0) == 0) doomed.push_back(entry.path());
  }
  for (const fs::path& p : doomed) fs::remove(p, ec);
}

// The copy folder a precise check had not finished copying into: its
// tables never changed, so the half copy holds nothing they do not. Only
// an "OLD..." folder directly in the data folder is ever removed.
void removeUnfinishedCopy(const fs::path& data, const std::string& detail) {
  const fs::path copy = detail;
  std::error_code ec;
  if (!fs::equivalent(copy.parent_path(), data, ec) ||
      copy.filename().string().rfind("OLD", 0) != 0)
    return;
  fs::remove_all(copy, ec);
}

// What a mark holds: its detail, then one phase a line.
struct MarkText {
  std::string detail;
  std::vector<std::string> phases;
  bool reached(const char* phase) const {
    return std::find(phases.begin(), phases.end(), phase) != phases.end();
  }
};

MarkText parseMark(const std::string& text) {
  MarkText mark;
  std::istringstream in(text);
  std::getline(in, mark.detail);
  for (std::string line; std::getline(in, line);) mark.phases.push_back(line);
  return mark;
}

QString killedNotice(const fs::path& data, RunKind kind, const MarkText& mark) {
  std::error_code ec;
  const std::string& detail = mark.detail;
  switch (kind) {
    case RunKind::Backup:
      removeUnfinishedArchive(detail);
      if (mark.reached(RunPhase::kArchiveWritten))
        return QStringLiteral("지난번 자료 백업이 백업파일을 다 만든 뒤에 끊겼습니다:\r  ") +
               shown(detail) +
               QStringLiteral("\r\r백업파일은 새로 만든 것이며 온전합니다. 백업 기록에는 "
                              "없으니 필요하면 다시 백업하십시오.");
      return QStringLiteral("지난번 자료 백업이 도중에 끊겨 백업파일을 만들지 못했습니다:\r  ") +
             shown(detail) +
             QStringLiteral("\r\r만들다 만 임시 화일은 지웠고, 그 이름의 예전 백업파일은 "
                            "그대로입니다. 다시 백업하십시오.");
    case RunKind::Restore:
      if (fs::exists(moveListPath(data), ec)) return {};  // finished and told by the list
      if (mark.reached(RunPhase::kMoved))
        return QStringLiteral("지난번 자료 복구는 화일을 모두 제자리에 옮긴 뒤에 끊겼습니다:\r  ") +
               shown(detail) +
               QStringLiteral("\r\r복구는 끝났습니다. 복구된 자료를 확인하고 시스템점검을 "
                              "실행하십시오.");
      return QStringLiteral("지난번 자료 복구가 도중에 끊겼습니다:\r  ") + shown(detail) +
             QStringLiteral("\r\r화일을 바꾸기 전에 끊겨 현재 자료는 그대로입니다. 다시 "
                            "복구하십시오.");
    case RunKind::PreciseCheck:
      if (fs::exists(moveListPath(data), ec)) return {};  // finished and told by the list
      if (mark.reached(RunPhase::kMoved))
        return QStringLiteral("지난번 정밀검사는 새 테이블을 모두 제자리에 옮긴 뒤에 "
                              "끊겼습니다.\r\r모든 테이블이 새로 만든 것이며, 검사 전 자료는 ") +
               shown(detail) + QStringLiteral(" 폴더에 있습니다.");
      // Its tables half-built aside go with the staging folders (Leftovers.h).
      if (!mark.reached(RunPhase::kCopied)) {
        removeUnfinishedCopy(data, detail);
        return QStringLiteral("지난번 정밀검사가 검사 전 자료를 보관하는 도중에 끊겼습니다.\r\r"
                              "테이블을 바꾸기 전에 끊겨 모든 테이블이 검사 전 그대로이며, "
                              "보관하다 만 사본은 지웠습니다.\r시스템점검(정밀검사)을 다시 "
                              "실행하십시오.");
      }
      return QStringLiteral("지난번 정밀검사가 도중에 끊겼습니다.\r\r테이블을 바꾸기 전에 끊겨 "
                            "모든 테이블이 검사 전 그대로이며, 그 사본이 ") +
             shown(detail) +
             QStringLiteral(" 폴더에 있습니다. 만들다 만 테이블은 지웁니다.\r시스템점검"
                            "(정밀검사)을 다시 실행하십시오.");
  }
  return {};
}

}  // namespace

void RunMark::begin(const fs::path& dataFolder, RunKind kind, const std::string& detail) {
  end();
  const fs::path file = markPath(dataFolder, kind);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Written in place under its hold: a kill leaves no temporary file, and
  // a mark cut short before its detail is passed over at the next start.
  if (!fs::exists(file, ec)) {
    xb::FileHandle made;
    if (!xb::FileHandle::open(file, true, &made)) return;
  }
  if (!hold_.hold(file, true)) return;  // another PC's run of this kind
  file_ = file;
  std::ofstream(file_, std::ios::binary | std::ios::trunc).close();
  append(detail);
}

void RunMark::reached(const char* phase) { append(phase); }

void RunMark::end() {
  if (file_.empty()) return;
  std::error_code ec;
  fs::remove(file_, ec);
  hold_.release();
  file_.clear();
}

void RunMark::append(const std::string& line) {
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out << line << '\n';
  out.flush();
}

std::vector<QString> takeKilledRuns(const fs::path& dataFolder) {
  std::vector<QString> notices;
  for (const KindName& k : kMarks) {
    const fs::path file = markPath(dataFolder, k.kind);
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    FileHold hold;  // held: the run goes on, on this PC or another
    if (!hold.hold(file, true)) continue;
    std::stringstream text;
    text << in.rdbuf();
    const MarkText mark = parseMark(text.str());
    // A mark killed before its detail was written: nothing had begun.
    QString notice = mark.detail.empty() ? QString() : killedNotice(dataFolder, k.kind, mark);
    std::error_code ec;
    fs::remove(file, ec);
    if (!notice.isEmpty()) notices.push_back(notice);
  }
  return notices;
}

}  // namespace data
