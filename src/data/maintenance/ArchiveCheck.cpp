// Acceptance of a restore's archive; see ArchiveCheck.h.
#include "data/maintenance/ArchiveCheck.h"

#include <algorithm>
#include <set>

#include "data/maintenance/BackupRun.h"

namespace data {

namespace {

// The longest name, in bytes, a folder of this system holds.
constexpr size_t kLongestName = 255;

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes of Korean names may be.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// An entry "DRM.DBF/SMT" allows DRM.DBF and DRM.SMT, and a plain "DRM.DBF" only itself. The memo
// name replaces the last three letters, so entries must end in a three-letter extension.
std::set<std::string> topFiles(const std::vector<std::string>& tableNames) {
  std::set<std::string> out;
  for (const std::string& entry : tableNames) {
    std::string dbf = upper(entry.substr(0, entry.find('/')));
    out.insert(dbf);
    if (entry.find("/SMT") != std::string::npos) out.insert(dbf.substr(0, dbf.size() - 3) + "SMT");
  }
  return out;
}

// Gives back the list's own spelling, so "coin" becomes "COIN". Only the argument is folded, which
// means the entries of kBackupFolders must be upper case to match.
std::optional<std::string> knownFolder(const std::string& name) {
  for (const char* folder : kBackupFolders)
    if (upper(name) == folder) return std::string(folder);
  return std::nullopt;
}

// Why `m` may not be written, or nothing; fills `item` when it may.
QString judge(const ziparc::Member& m, const std::set<std::string>& top, RestoreItem* item,
              bool* skip) {
  *skip = false;
  if (m.encrypted) return QStringLiteral("암호가 걸린 화일");
  if (!m.nameValid) return QStringLiteral("읽을 수 없는 화일명");
  if (m.isSymlink || m.isSpecial) return QStringLiteral("일반 화일이 아님");
  const std::string& n = m.name;
  if (n.empty() || n.find('\\') != std::string::npos || n.find(':') != std::string::npos ||
      n.front() == '/')
    return QStringLiteral("허용되지 않는 경로");
  std::vector<std::string> parts;
  // Cuts the name at each '/': "COIN/A.DBF" gives "COIN" and "A.DBF". A doubled slash leaves an
  // empty part, which the loop below refuses.
  for (size_t start = 0;;) {
    size_t slash = n.find('/', start);
    parts.push_back(n.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (m.isFolder) parts.pop_back();  // the trailing '/'
  for (const std::string& p : parts) {
    if (p.empty() || p == "." || p == "..") return QStringLiteral("허용되지 않는 경로");
    // Judged now, so that putting the files in place cannot fail on a name
    // after the first table was replaced.
    if (p.size() > kLongestName) return QStringLiteral("화일 이름이 너무 깁니다");
    // Compared as unsigned, or bytes from 0x80 up, as in Korean names, would be negative where
    // char is signed and pass for control characters.
    if (std::any_of(p.begin(), p.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
      return QStringLiteral("화일 이름에 쓸 수 없는 문자");
  }
  std::optional<std::string> folder = knownFolder(parts.front());
  if (m.isFolder) {
    // The entry for a backup folder itself is accepted but not listed; run() creates the folders
    // its files need.
    if (parts.size() == 1 && folder) {
      *skip = true;
      return {};
    }
    return QStringLiteral("백업에 없는 폴더");
  }
  if (parts.size() == 1 && top.count(upper(parts[0]))) {
    *item = {0, "", parts[0]};
    return {};
  }
  if (parts.size() == 2 && folder) {
    // These three folders take only tables and memo files, so an index file there refuses the
    // archive. MONTH and IMAGE take a file of any extension.
    bool tablesOnly = *folder == "COIN" || *folder == "TIME" || *folder == "DATA";
    std::string ext = upper(parts[1]);
    if (!tablesOnly || ext.ends_with(".DBF") || ext.ends_with(".SMT")) {
      *item = {0, *folder, parts[1]};
      return {};
    }
  }
  return QStringLiteral("백업에 없는 화일");
}

}  // namespace

// A refusal empties the items, so a caller never holds half a plan beside a reason.
ArchivePlan planRestore(const std::vector<ziparc::Member>& members,
                        const std::vector<std::string>& tableNames) {
  ArchivePlan plan;
  std::set<std::string> top = topFiles(tableNames);
  std::set<std::string> seen;
  for (size_t i = 0; i < members.size(); ++i) {
    RestoreItem item;
    bool skip = false;
    QString why = judge(members[i], top, &item, &skip);
    // Keys are folder and file in upper case, so "DRM.DBF" and "drm.dbf" both become "/DRM.DBF"
    // and the second is refused. An exact duplicate is caught too.
    if (why.isEmpty() && !skip && !seen.insert(upper(item.folder + "/" + item.file)).second)
      why = QStringLiteral("대소문자만 다른 같은 이름");
    if (!why.isEmpty()) {
      plan.items.clear();
      plan.refusal = QString::fromStdString(members[i].name) + QStringLiteral(" (") + why + ')';
      return plan;
    }
    if (skip) continue;
    // judge() does not know the member's place and leaves 0 there.
    item.index = i;
    plan.items.push_back(item);
  }
  // A memo file without its table would pair with the rows of another moment.
  for (const RestoreItem& item : plan.items) {
    // Checked after all members are known, since a memo may stand before its table in the archive:
    // "COIN/A.SMT" looks for "COIN/A.DBF".
    std::string name = upper(item.folder + "/" + item.file);
    bool tableFolder = item.folder != "MONTH" && item.folder != "IMAGE";
    if (tableFolder && name.ends_with(".SMT") &&
        !seen.count(name.substr(0, name.size() - 3) + "DBF")) {
      plan.refusal =
          QString::fromStdString(item.folder.empty() ? item.file : item.folder + "/" + item.file) +
          QStringLiteral(" (테이블 화일이 없는 메모 화일)");
      plan.items.clear();
      return plan;
    }
  }
  return plan;
}

}  // namespace data
