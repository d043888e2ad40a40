// Folder listings; see xModuleDirectory.h.
#include "common/xModuleDirectory.h"

#include <QDateTime>
#include <QFileInfo>

#include "common/xModuleText.h"
#include "platform/CodePage.h"

namespace fs = std::filesystem;

namespace {

// Lists a folder by matching names against a mask and turning each match into fixed-width CP949
// texts. ListDirectory splits the mask into folder and pattern, wildMatch tests the full name, and
// only then does entryOf convert and cut it, so long names are matched whole.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// A star first takes nothing; each later mismatch returns to the latest star and lets it take one
// byte more. For "*.db" on "a.b.db" the star grows from "" to "a", fails at the first "b", and
// succeeds once it holds "a.b".
bool wildMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++, starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

aDir entryOf(const fs::path& path, const std::string& name) {
  QFileInfo info(QString::fromStdString(path.string()));
  aDir e;
  // Converted before the fit, because the 12 counts CP949 bytes.
  e.Name = FitRight(cp949::fromUtf8Lossy(name), 12, ' ');
  e.Kind = info.isDir() ? "D" : "F";
  e.Size = info.isDir() ? 0 : info.size();
  e.SizeText = AmountFormat(Spaces(11), static_cast<double>(e.Size));
  QDateTime stamp = info.lastModified();
  e.Date = stamp.toString("yyyy.MM.dd").toStdString();
  e.Time = stamp.toString("HH:mm").toStdString();
  return e;
}

}  // namespace

aDirectory ListDirectory(const fs::path& mask) {
  fs::path folder = mask.has_parent_path() ? mask.parent_path() : fs::path(".");
  std::string pattern = mask.filename().string();
  // Taken literally, "*.*" would miss names without a dot.
  if (pattern == "*.*") pattern = "*";
  aDirectory out;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  // directory_iterator leaves out the two dot entries, so they are tested and added by hand.
  for (const char* dots : {".", ".."})
    if (wildMatch(pattern, dots)) out.push_back(entryOf(folder / dots, dots));
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (wildMatch(pattern, name)) out.push_back(entryOf(entry.path(), name));
  }
  return out;
}
