// Layout, tags, month procedures and migration rules of the attendance tables.
#include "data/tables/AttendanceTables.h"

#include <QString>
#include <cctype>

#include "data/tables/NumberKey.h"
#include "data/tables/TableProcedures.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace data {
namespace {

// Defines the monthly attendance table and the procedures that create, open, migrate and pack its
// files in the data folder's MONTH subfolder. Layout, tags and migration groups are built from the
// same 31 day names, so their field names agree. DRMONTableOpen derives the file name from a
// checked month and goes through the template, while MONTHFileOpen and MONTHFilePack take a file
// name as given and never create the file.
const char* const kTemplate = "DRMON.DBF";

// The suffix follows the day number: "S" gives D01S to D31S.
std::vector<std::string> dayNames(const std::string& suffix) {
  std::vector<std::string> names;
  for (const std::string& d : numberedNames("D", 1, 31)) names.push_back(d + suffix);
  return names;
}

// Fields are grouped in blocks, not kept together per day: 4 leading fields, 93 in the first day
// block, 31 "A", 62 "C" and "D", and 31 "M", 221 in all.
xb::Layout attendanceLayout() {
  xb::Layout l{C("DRMON01", 10), C("DRMON02", 10), N("DRMON03", 10), N("DRMON04", 10)};
  for (const std::string& d : dayNames("")) {
    l.push_back(C(d, 2));
    l.push_back(C(d + "S", 5));
    l.push_back(C(d + "E", 5));
  }
  for (const std::string& d : dayNames("A")) l.push_back(C(d, 55));
  for (const std::string& d : dayNames("")) {
    l.push_back(N(d + "C", 10));
    l.push_back(N(d + "D", 10));
  }
  for (const std::string& d : dayNames("M")) l.push_back(C(d, 1));
  return l;
}

// A day tag orders drivers by their board state, then by assignment.
std::vector<xb::TagDef> attendanceTags() {
  std::vector<xb::TagDef> tags{tag("DRMON02")};
  // Tag D01A shares its name with a field, but its key is D01M+LEFT(D01A,6): one state character,
  // then the first six of the assignment.
  for (const std::string& d : dayNames(""))
    tags.push_back(tag(d + "A", d + "M+LEFT(" + d + "A,6)"));
  return tags;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// DRMON01 is normalized from the old row's value, so migrated rows hold the key in its normalized
// form.
xb::Status deriveAttendance(CopyRow& r) {
  return r.newTable.setString("DRMON01", normalizedNumberKey(r.oldTable.getString("DRMON01")));
}

fs::path monthFolder(const fs::path& dataFolder) { return paths::resolve(dataFolder, "MONTH"); }

}  // namespace

const TableDef& drmonTable() {
  // Built once, on the first call; the returned reference stays valid for the rest of the run.
  static const TableDef def{
      kTemplate,
      attendanceLayout(),
      250,
      attendanceTags(),
      1,
      OpenUse::Shared,
      {{{"D01S", 'C', concat(dayNames("S"), dayNames("E"))},
        {"D01A", 'C', dayNames("A")},
        {"D01C", 'N', concat(dayNames("C"), dayNames("D"))},
        {"D01M", 'C', dayNames("M")}},
       {"DRMON01"},
       deriveAttendance}};
  return def;
}

bool isMonthText(std::string_view m) {
  if (m.size() != 6) return false;
  for (char c : m)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  // The digit check above is what makes this arithmetic valid. "202413" gives 13 and "202400"
  // gives 0, both refused; the year is not limited.
  const int month = (m[4] - '0') * 10 + (m[5] - '0');
  return month >= 1 && month <= 12;
}

}  // namespace data

using namespace data;

xb::Status DRMONTableCreate(const fs::path& dbf) { return createTable(drmonTable(), dbf); }

xb::Status DRMONTableOpen(xb::Table& table, std::string_view yyyymm, const fs::path& dataFolder) {
  if (!isMonthText(yyyymm)) {
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QStringLiteral("근태 월이 올바르지 않습니다: ") +
                                 cp949::toQString(yyyymm));
  }
  // Month 202405 opens M202405.DBF.
  return openFromTemplate(drmonTable(), table, monthFolder(dataFolder), kTemplate,
                          "M" + std::string(yyyymm) + ".DBF");
}

xb::Status DRMONTableCopy(xb::Table& n, xb::Table& o) { return copyTable(drmonTable(), n, o); }

xb::Status MONTHFileOpen(xb::Table& table, std::string_view fileName, const fs::path& dataFolder) {
  const fs::path file = paths::resolve(monthFolder(dataFolder), fileName);
  std::error_code ec;
  // A missing file answers ok and leaves `table` as it was, even if open on another file, so an ok
  // status does not prove that this file is open.
  if (!fs::exists(file, ec)) return xb::Status::ok();
  table.close();
  return table.open(file, xb::OpenMode::Shared);
}

xb::Status MONTHFilePack(xb::Table& table, std::string_view fileName, const fs::path& dataFolder) {
  const fs::path file = paths::resolve(monthFolder(dataFolder), fileName);
  std::error_code ec;
  // Here a missing file is an error, unlike in MONTHFileOpen.
  if (!fs::exists(file, ec)) {
    return xb::Status::error(xb::StatusCode::NotFound,
                             QStringLiteral("화일을 찾을 수 없습니다: ") +
                                 QString::fromStdString(file.string()));
  }
  table.close();
  xb::Status s = table.open(file, xb::OpenMode::Exclusive);
  if (s) s = table.pack();
  // Runs on success and failure alike, so the exclusive hold ends here and the caller must reopen
  // the table; `s` still carries the result of the open or pack.
  table.close();
  return s;
}

xb::Status MONTHTemplateCreate(const fs::path& dataFolder) {
  const fs::path folder = monthFolder(dataFolder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path dbf = paths::resolve(folder, kTemplate);
  // An existing template is kept, so repeated calls do not overwrite it.
  if (fs::exists(dbf, ec)) return xb::Status::ok();
  return DRMONTableCreate(dbf);
}
