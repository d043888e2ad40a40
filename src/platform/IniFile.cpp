// INI reading and atomic writing; see IniFile.h for the contract.
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

namespace {

// Treats an INI file as a list of lines and finds a section's range first, then a key inside it.
// Readers load the lines afresh on each call and take the value from the matching line. Writers
// pass an edit function to one shared routine, which locks the folder, reads the lines, applies
// the edit and replaces the file in one step. Lines an edit does not touch are carried over as
// text, so comments and unknown lines survive.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Dropping the CR here lets rewrite() add CRLF to each line without doubling it; a file with bare
// LF ends therefore becomes CRLF on its first change. A missing file gives no lines.
std::vector<std::string> readLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Section name of a "[name]" line, or nullopt for other lines.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  // Text after the bracket is ignored: "[ Print ] x" names the section "Print". A plain byte
  // search works because CP949 trail bytes never take the value of ']' or '='.
  size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

// Both views point into the line they were cut from, so they must not outlive it or a change to
// it.
struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> keyOf(std::string_view line) {
  std::string_view t = trim(line);
  if (t.empty() || t.front() == ';') return std::nullopt;
  // Only the first '=' splits, so "a=b=c" has key "a" and value "b=c".
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

// Index range [begin, end) of the section's body lines, begin = header line;
// nullopt when absent.
struct Range {
  // For the lines "[A]", "x=1", "" and "[B]", section A has header 0 and end 3, the trailing blank
  // included.
  size_t header, end;
};
// The first section of a matching name wins; a later one with the same name is not looked at.
std::optional<Range> findSection(const std::vector<std::string>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    auto name = sectionOf(lines[i]);
    if (!name || !cp949::equalsIgnoreCase(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !sectionOf(lines[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

// The first of duplicate keys wins, for reading, replacing and deleting alike.
std::optional<size_t> findKey(const std::vector<std::string>& lines, const Range& r,
                              std::string_view key) {
  for (size_t i = r.header + 1; i < r.end; ++i) {
    auto kv = keyOf(lines[i]);
    if (kv && cp949::equalsIgnoreCase(kv->key, key)) return i;
  }
  return std::nullopt;
}

std::string unquote(std::string_view v) {
  // Only a matching pair is removed, and only one. Trimming came earlier, so blanks inside the
  // quotes survive; a lone quote stays part of the value.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

// Holds an exclusive lock on the file's folder while a write reads, edits and
// renames, so concurrent writers of one folder take turns.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder) {
    // The lock sits on the folder because the rename puts a new file in place of the old one: a
    // lock on the old file would not stop a writer that opens the new one.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  // A copy would close the same descriptor twice, the first time releasing the lock early.
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// Sets key=value in the lines of a file, adding the section or key when
// missing.
void setIniKey(std::vector<std::string>& lines, std::string_view section, std::string_view key,
               std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  auto r = findSection(lines, section);
  if (!r) {
    // Keeps a blank line between the previous section and the new one.
    if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(line);
    return;
  }
  if (auto k = findKey(lines, *r, key)) {
    // The whole line is replaced, so the key takes the caller's spelling and any blanks around '='
    // go.
    lines[*k] = line;
    return;
  }
  // Append after the section's last non-blank line.
  size_t at = r->end;
  while (at > r->header + 1 && trim(lines[at - 1]).empty()) --at;
  // With "[A]", "x=1", "" and "[B]", at falls from 3 to 2, so the key lands below "x=1" and the
  // blank line still precedes "[B]".
  lines.insert(lines.begin() + static_cast<long>(at), line);
}

// SLUSER.INI holds the table server's password and the users' passwords:
// made new, it is readable by its owner alone.
mode_t newFileMode(const std::filesystem::path& path) {
  // This mode matters only for a new file; a replaced one keeps its own permissions.
  return cp949::equalsIgnoreCase(path.filename().string(), "SLUSER.INI") ? 0600 : 0644;
}

// The edit returns whether it wants the lines written; on false the file is left alone and the
// call still succeeds.
template <class Edit>
bool rewrite(const std::filesystem::path& path, Edit edit) {
  std::error_code ec;
  std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::filesystem::create_directories(folder, ec);
  // Must be taken before the lines are read and held until the rename: otherwise two writers could
  // start from the same text and the later would undo the earlier one's key.
  FolderLock lock(folder);
  std::vector<std::string> lines = readLines(path);
  if (!edit(lines)) return true;  // nothing to change
  std::string text;
  for (const auto& l : lines) {
    text += l;
    text += "\r\n";
  }
  return writeFileAtomically(path, text, newFileMode(path));
}

}  // namespace

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  std::vector<std::string> lines = readLines(path_);
  auto r = findSection(lines, section);
  if (!r) return std::string(def);
  auto k = findKey(lines, *r, key);
  if (!k) return std::string(def);
  // The dereference holds because findKey() returns only lines that keyOf() accepts.
  return unquote(keyOf(lines[*k])->value);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const {
  std::string v = readString(section, key, "");
  int n = 0;
  const char* b = v.data();
  // std::from_chars accepts a leading '-' but not '+', so the plus is stepped over.
  if (!v.empty() && v[0] == '+') ++b;
  auto [p, ec] = std::from_chars(b, v.data() + v.size(), n);
  // The whole text must be a number that fits an int: "12a" and "3000000000" both give def.
  if (ec != std::errc() || p != v.data() + v.size() || v.empty()) return def;
  return n;
}

bool IniFile::keyExists(std::string_view section, std::string_view key) const {
  std::vector<std::string> lines = readLines(path_);
  auto r = findSection(lines, section);
  return r && findKey(lines, *r, key);
}

std::vector<std::string> IniFile::sectionKeys(std::string_view section) const {
  std::vector<std::string> keys;
  std::vector<std::string> lines = readLines(path_);
  auto r = findSection(lines, section);
  if (!r) return keys;
  // Duplicate keys are listed as often as they occur.
  for (size_t i = r->header + 1; i < r->end; ++i)
    if (auto kv = keyOf(lines[i])) keys.emplace_back(kv->key);
  return keys;
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  return rewrite(path_, [&](std::vector<std::string>& lines) {
    setIniKey(lines, section, key, value);
    return true;
  });
}

bool IniFile::writeStrings(const std::vector<IniEntry>& entries) {
  return rewrite(path_, [&](std::vector<std::string>& lines) {
    // Each entry searches the lines again, so it sees sections and keys that earlier entries
    // added.
    for (const IniEntry& e : entries) setIniKey(lines, e.section, e.key, e.value);
    return !entries.empty();
  });
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
  return writeString(section, key, std::to_string(value));
}

bool IniFile::deleteKey(std::string_view section, std::string_view key) {
  return rewrite(path_, [&](std::vector<std::string>& lines) {
    auto r = findSection(lines, section);
    if (!r) return false;
    auto k = findKey(lines, *r, key);
    // A missing key counts as success, since the file is already as wanted.
    if (!k) return false;
    lines.erase(lines.begin() + static_cast<long>(*k));
    return true;
  });
}

bool IniFile::eraseSection(std::string_view section) {
  return rewrite(path_, [&](std::vector<std::string>& lines) {
    auto r = findSection(lines, section);
    if (!r) return false;
    // Removes the header and everything up to the next header, comments and blank lines included.
    lines.erase(lines.begin() + static_cast<long>(r->header),
                lines.begin() + static_cast<long>(r->end));
    return true;
  });
}
