// Loading and filling report templates.
#include "print/ReportTemplate.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"

namespace {

constexpr size_t kMaxLine = 255;
constexpr std::string_view kCutMark = ".FCUT";

// One placeholder occurrence of the template line and the value it takes.
struct Slot {
  size_t pos;
  size_t keyLength;
  std::string_view value;
};

bool overlaps(const std::vector<Slot>& slots, size_t pos, size_t length) {
  for (const Slot& s : slots)
    if (pos < s.pos + s.keyLength && s.pos < pos + length) return true;
  return false;
}

// The occurrences the pairs claim in the template as loaded, in pair order:
// an occurrence inside one an earlier pair claimed is not a slot, and text a
// value brings is never searched.
std::vector<Slot> claimSlots(std::string_view line, const std::vector<TemplateValue>& pairs,
                             bool firstOnly) {
  std::vector<Slot> slots;
  std::vector<std::string> keys;
  keys.reserve(pairs.size());
  for (const auto& [name, value] : pairs) {
    const std::string& key = keys.emplace_back(cp949::upperAscii(name));
    if (key.empty()) continue;
    for (size_t pos = cp949::find(line, key); pos != std::string::npos;
         pos = cp949::find(line, key, pos + 1)) {
      if (overlaps(slots, pos, key.size())) continue;
      slots.push_back({pos, key.size(), value});
      if (firstOnly) break;
      pos += key.size() - 1;
    }
  }
  std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.pos < b.pos; });
  return slots;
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
  const bool markup = cp949::find(line, "#F") != std::string::npos;
  const std::vector<Slot> slots = claimSlots(line, pairs, markup);
  if (slots.empty()) return line;
  std::string out;
  out.reserve(line.size() + 32);
  size_t from = 0;   // the template's next byte to copy
  size_t ahead = 0;  // columns the output runs ahead of the template
  for (const Slot& slot : slots) {
    out.append(line, from, slot.pos - from);
    // The slot's room: its key and the blanks after it, up to the next
    // template character or the line's end.
    const size_t keyEnd = slot.pos + slot.keyLength;
    const size_t next = std::min(line.find_first_not_of(' ', keyEnd), line.size());
    const size_t room = next - slot.pos;
    const size_t valueLength = slot.value.size();
    // What the value needs: the key's own columns, or the whole value and
    // one blank before what follows (a value is never cut and never covers
    // the template's text or another slot). A narrow value may keep to the
    // key's columns where the template sets the key against its neighbour.
    const size_t needed = valueLength <= slot.keyLength && next < line.size()
                              ? slot.keyLength
                              : std::max(valueLength, slot.keyLength) + 1;
    // Spare blanks of this slot take back what earlier slots pushed on.
    const size_t taken = std::max(needed, room > ahead ? room - ahead : 0);
    out.append(slot.value);
    out.append(taken - valueLength, ' ');
    ahead = ahead + taken - room;
    from = next;
  }
  out.append(line, from, std::string::npos);
  return out;
}
