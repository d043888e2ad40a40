// Loading and filling report templates.
#include "print/ReportTemplate.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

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

bool overlaps(const std::vector<Slot>& claimed, size_t pos, size_t length) {
  for (const Slot& s : claimed)
    if (pos < s.pos + s.keyLength && s.pos < pos + length) return true;
  return false;
}

// The columns where a character of the line begins (never the second byte
// of a double-byte character), only those holding `first` unless it is 0.
std::vector<size_t> characterColumns(std::string_view line, char first) {
  std::vector<size_t> columns;
  for (size_t i = 0; i < line.size(); ++i) {
    if (first == 0 || line[i] == first) columns.push_back(i);
    if (cp949::isLeadByte(line[i]) && i + 1 < line.size()) ++i;
  }
  return columns;
}

bool hasLowerCase(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The pairs' indexes, longest key first (pairs of one length in their
// order): a key that begins another (".DRH13" and ".DRH13C") never claims
// the longer one's head and leaves its tail on the paper.
std::vector<size_t> longestKeysFirst(const std::vector<TemplateValue>& pairs) {
  std::vector<size_t> order(pairs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&pairs](size_t a, size_t b) {
    return pairs[a].first.size() > pairs[b].first.size();
  });
  return order;
}

// The occurrences the pairs claim in the template as loaded, longest key
// first: an occurrence inside one already claimed is not a slot, and text a
// value brings is never searched.
std::vector<Slot> claimSlots(std::string_view line, const std::vector<TemplateValue>& pairs,
                             bool firstOnly) {
  std::vector<Slot> claimed;
  // Placeholders begin with "."; a key of another kind is looked for at
  // every character.
  const std::vector<size_t> dots = characterColumns(line, '.');
  std::vector<size_t> everyColumn;
  std::string upper;
  for (size_t index : longestKeysFirst(pairs)) {
    const auto& [name, value] = pairs[index];
    std::string_view key = name;
    if (hasLowerCase(key)) key = upper = cp949::upperAscii(name);
    if (key.empty()) continue;
    if (key[0] != '.' && everyColumn.empty()) everyColumn = characterColumns(line, 0);
    for (size_t pos : key[0] == '.' ? dots : everyColumn) {
      if (key.size() > 1 && (pos + 1 >= line.size() || line[pos + 1] != key[1])) continue;
      if (line.compare(pos, key.size(), key) != 0 || overlaps(claimed, pos, key.size())) continue;
      claimed.push_back({pos, key.size(), value});
      if (firstOnly) break;
    }
  }
  std::sort(claimed.begin(), claimed.end(),
            [](const Slot& a, const Slot& b) { return a.pos < b.pos; });
  return claimed;
}

// One slot of a remembered line: where its key lies and which pair fills it.
struct Claimed {
  size_t pos, keyLength, pair;
};

// claimSlots() over the same line and keys, remembered: a report fills its
// record line once per row with the same keys, and where the keys fall
// depends only on the line and the keys, never on the values.
const std::vector<Claimed>& cachedSlots(std::string_view line,
                                        const std::vector<TemplateValue>& pairs, bool firstOnly) {
  // The lines filled last, compared as they are: a print of a million rows
  // fills its record lines and, on each page, its header and footer lines
  // (a dozen in all), and building and hashing the key of each would cost
  // more than the fill.
  struct Recent {
    std::string line;
    bool firstOnly = false;
    std::vector<std::string> keys;
    std::vector<Claimed> claimed;
  };
  constexpr size_t kRecent = 16;
  thread_local std::vector<Recent> recent;
  thread_local size_t nextRecent = 0;
  for (const Recent& r : recent) {
    if (r.firstOnly != firstOnly || r.line != line || r.keys.size() != pairs.size()) continue;
    if (std::equal(
            r.keys.begin(), r.keys.end(), pairs.begin(),
            [](const std::string& key, const TemplateValue& pair) { return key == pair.first; }))
      return r.claimed;
  }
  thread_local std::unordered_map<std::string, std::vector<Claimed>> cache;
  std::string key(line);
  key += firstOnly ? '\1' : '\0';
  for (const auto& pair : pairs) {
    key += pair.first;
    key += '\0';
  }
  auto found = cache.find(key);
  if (found == cache.end()) {
    // Lines with values built into them would grow the cache without end.
    if (cache.size() >= 256) cache.clear();
    std::vector<Claimed> claimed;
    for (const Slot& slot : claimSlots(line, pairs, firstOnly)) {
      // The value views the pair it came from; find which.
      size_t index = 0;
      while (pairs[index].second.data() != slot.value.data()) ++index;
      claimed.push_back({slot.pos, slot.keyLength, index});
    }
    found = cache.emplace(std::move(key), std::move(claimed)).first;
  }
  Recent entry{std::string(line), firstOnly, {}, found->second};
  for (const auto& pair : pairs) entry.keys.push_back(pair.first);
  if (recent.size() < kRecent) {
    recent.push_back(std::move(entry));
    return recent.back().claimed;
  }
  Recent& replaced = recent[nextRecent];
  nextRecent = (nextRecent + 1) % kRecent;
  replaced = std::move(entry);
  return replaced.claimed;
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

std::string FillTemplateLine(std::string_view line, const std::vector<TemplateValue>& pairs) {
  const bool markup = cp949::find(line, "#F") != std::string::npos;
  const std::vector<Claimed>& claimed = cachedSlots(line, pairs, markup);
  if (claimed.empty()) return std::string(line);
  std::string out;
  out.reserve(line.size() + 32);
  size_t from = 0;   // the template's next byte to copy
  size_t ahead = 0;  // columns the output runs ahead of the template
  for (const Claimed& c : claimed) {
    const Slot slot{c.pos, c.keyLength, pairs[c.pair].second};
    out.append(line, from, slot.pos - from);
    // The slot's room: its key and the blanks after it, up to the next
    // template character or the line's end.
    const size_t keyEnd = slot.pos + slot.keyLength;
    const size_t next = std::min(line.find_first_not_of(' ', keyEnd), line.size());
    const size_t room = next - slot.pos;
    // Before more of the template a value's trailing blanks are padding the
    // slot's own blanks stand for; at the line's end they are printed.
    const size_t valueLength =
        next < line.size() ? slot.value.find_last_not_of(' ') + 1 : slot.value.size();
    // What the value needs: the key's own columns, or the whole value and
    // one blank before what follows (a value is never cut and never covers
    // the template's text or another slot). A narrow value may keep to the
    // key's columns where the template sets the key against its neighbour.
    const size_t needed = valueLength <= slot.keyLength && next < line.size()
                              ? slot.keyLength
                              : std::max(valueLength, slot.keyLength) + 1;
    // Spare blanks of this slot take back what earlier slots pushed on.
    const size_t taken = std::max(needed, room > ahead ? room - ahead : 0);
    out.append(slot.value.substr(0, valueLength));
    out.append(taken - valueLength, ' ');
    ahead = ahead + taken - room;
    from = next;
  }
  out.append(line.substr(from));
  return out;
}
