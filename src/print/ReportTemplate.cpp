// Loading and filling report templates.
#include "print/ReportTemplate.h"

#include <fstream>
#include <sstream>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"

namespace {

constexpr size_t kMaxLine = 255;
constexpr std::string_view kCutMark = ".FCUT";

// Writes `value` over line[pos, pos + width) where width bytes are free; a
// value cut at a character boundary leaves blanks in the rest. A template
// character half covered at the end becomes a blank.
void overwrite(std::string& line, size_t pos, std::string_view value, size_t width) {
  bool splitsNext = pos + width < line.size() && !cp949::isBoundary(line, pos + width);
  size_t n = cp949::cutLength(value, width);
  line.replace(pos, n, value.substr(0, n));
  for (size_t i = pos + n; i < pos + width; ++i) line[i] = ' ';
  if (splitsNext) line[pos + width] = ' ';
}

void fillFirst(std::string& line, std::string_view key, std::string_view value) {
  size_t pos = cp949::find(line, key);
  if (pos == std::string::npos) return;
  overwrite(line, pos, value, std::min(value.size(), line.size() - pos));
}

void fillEvery(std::string& line, std::string_view key, std::string value) {
  if (value.size() < key.size()) value.resize(key.size(), ' ');
  for (size_t pos = cp949::find(line, key); pos != std::string::npos;
       pos = cp949::find(line, key, pos)) {
    // The line must reach one blank past the value.
    if (pos + value.size() + 1 > line.size()) line.resize(pos + value.size() + 1, ' ');
    overwrite(line, pos, value, value.size());
    pos += value.size();
  }
}

}  // namespace

bool LoadTemplate(const std::filesystem::path& dataFolder, std::string_view fileName,
                  std::vector<std::string>& lines, int last) {
  lines.clear();
  std::filesystem::path path = paths::resolve(dataFolder, "sys\\" + std::string(fileName));
  QString shownName = cp949::toQString(fileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    ShowPlain(QStringLiteral("출력양식이 존재하지않습니다: %1\n\n"
                             "홈페이지를 방문해서 출력양식을 다운받으십시오.\n"
                             "출력양식을 설치해야만 인쇄작업이 가능합니다.\n")
                  .arg(shownName));
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (!in.good() && !in.eof()) {
    ShowError(QStringLiteral("출력양식을 읽을 수 없습니다: %1").arg(shownName));
    return false;
  }
  lines.assign(static_cast<size_t>(std::max(last + 1, 0)), std::string());
  std::string line;
  for (size_t i = 0; i < lines.size() && std::getline(bytes, line); ++i) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines[i] = line.size() < kMaxLine ? line : cp949::leftBytes(line, kMaxLine - 1);
  }
  for (int i = 0; i <= last - 4; ++i) {
    if (cp949::find(lines[i], kCutMark) == std::string::npos) continue;
    lines[i] = ReplaceAll(lines[i], kCutMark, "");
    if (i + 6 <= last) lines[i + 6] = cp949::leftBytes(lines[i + 6] + "#FCUT", kMaxLine);
  }
  return true;
}

std::string FillTemplateLine(std::string line, const std::vector<TemplateValue>& pairs) {
  for (const auto& [name, value] : pairs) {
    std::string key = cp949::upperAscii(name);
    if (key.empty()) continue;
    if (cp949::find(line, "#F") != std::string::npos) {
      fillFirst(line, key, value);
    } else {
      fillEvery(line, key, value);
    }
  }
  return line;
}
