// The restore's check of a table member; see TableMemberCheck.h.
#include "data/maintenance/TableMemberCheck.h"

#include <fstream>

#include "data/tables/AttendanceTables.h"
#include "data/tables/BookTables.h"
#include "data/tables/LedgerTables.h"
#include "data/maintenance/MemoScan.h"
#include "data/maintenance/PreciseCheck.h"
#include "data/tables/TableDef.h"
#include "data/tables/TableProcedures.h"
#include "data/tables/TableRegistry.h"
#include "platform/CodePage.h"
#include "platform/table/DbfFormat.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace data {

namespace {

bool digitsAt(const std::string& s, size_t from, size_t count) {
  if (s.size() < from + count) return false;
  for (size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The description whose layout a table of this name has, or null for a
// table of no known layout (DATA, other names).
const TableDef* layoutOfName(const std::string& folder, const std::string& file) {
  const std::string name = cp949::upperAscii(file);
  if (folder.empty()) return registeredTable(name);
  if (folder == "COIN" &&
      (name == "SLCOIN.DBF" || (name.size() == 12 && name.rfind("DB", 0) == 0 && digitsAt(name, 2, 6))))
    return &slcoinTable();
  if (folder == "TIME" &&
      (name == "SLTIME.DBF" || (name.size() == 10 && name.rfind("SL", 0) == 0 && digitsAt(name, 2, 4))))
    return &sltimeTable();
  if (folder == "MONTH" &&
      (name == "DRMON.DBF" || (name.size() == 11 && name[0] == 'M' && digitsAt(name, 1, 6))))
    return &drmonTable();
  return nullptr;
}

// A second name for an unpacked file: a hard link, or a copy where the
// file system has none.
bool placeAs(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

// Whether the file's bytes hold every row its header counts: the engine
// reads what rows there are, so a member cut short would replace a table
// with fewer rows without a word. Answers why not, or an empty text.
QString rowsMissing(const fs::path& dbf) {
  std::ifstream in(dbf, std::ios::binary);
  std::string header(xb::kDbfPrefixSize, '\0');
  xb::DbfHeader h;
  if (!in.read(header.data(), std::streamsize(header.size())) ||
      !xb::decodeDbfPrefix(header, &h))
    return QStringLiteral("테이블 화일이 아닙니다");
  header.resize(h.headerLength);
  if (!in.read(header.data() + xb::kDbfPrefixSize,
               std::streamsize(h.headerLength - xb::kDbfPrefixSize)) ||
      !xb::decodeDbfHeader(header, &h))
    return QStringLiteral("테이블 화일이 아닙니다");
  std::error_code ec;
  const uint64_t size = fs::file_size(dbf, ec);
  const uint64_t needed = uint64_t(h.headerLength) + uint64_t(h.rowCount) * h.rowLength;
  if (ec || size >= needed) return {};
  const uint64_t whole = size > h.headerLength ? (size - h.headerLength) / h.rowLength : 0;
  return QStringLiteral("화일이 잘려 있습니다: 헤더의 %1건 중 %2건만 있습니다")
      .arg(h.rowCount)
      .arg(whole);
}

// Whether every memo the rows point to lies whole in the memo file: a memo
// member cut short would replace a good memo file and blank the texts.
QString memosMissing(xb::Table& table, const fs::path& memo) {
  std::vector<uint32_t> rows;
  if (xb::Status s = rowsWithUnreadableMemos(table, &rows); !s)
    return QStringLiteral("테이블로 읽을 수 없습니다: ") + s.message();
  if (rows.empty()) return {};
  return QStringLiteral("메모 화일(%1)이 잘렸거나 손상되어 %2건의 메모를 읽을 수 없습니다")
      .arg(QString::fromStdString(memo.filename().string()))
      .arg(rows.size());
}

}  // namespace

QString judgeTableMember(const std::string& folder, const std::string& file,
                         const fs::path& unpacked, const fs::path& unpackedMemo,
                         const fs::path& scratch) {
  const fs::path dbf = scratch / file;
  fs::path memo = dbf;
  memo.replace_extension(".SMT");
  if (!placeAs(unpacked, dbf) || (!unpackedMemo.empty() && !placeAs(unpackedMemo, memo)))
    return QStringLiteral("검사할 수 없습니다");
  const TableDef* def = layoutOfName(folder, file);
  // Told before the engine opens it, which would make a memo file.
  if (def && def->hasMemo() && unpackedMemo.empty())
    return QStringLiteral("메모 화일(%1)이 백업에 없습니다")
        .arg(QString::fromStdString(memo.filename().string()));
  if (QString cut = rowsMissing(dbf); !cut.isEmpty()) return cut;
  xb::Table table;
  xb::Status s = table.open(dbf);
  if (s) s = table.goBottom();
  if (!s) return QStringLiteral("테이블로 읽을 수 없습니다: ") + s.message();
  if (def) {
    xb::Table reference;
    const fs::path fresh = scratch / ("REFERENCE_" + file);
    s = createTable(*def, fresh);
    if (s) s = reference.open(fresh);
    if (!s) return QStringLiteral("검사할 수 없습니다: ") + s.message();
    if (!CompareTableStructure(reference, table))
      return QStringLiteral("필드가 %1 테이블과 다릅니다")
          .arg(QString::fromStdString(def->fileName));
  }
  const bool hasMemoFields = std::any_of(table.layout().begin(), table.layout().end(),
                                         [](const xb::FieldDef& f) { return f.type == 'M'; });
  if (hasMemoFields && unpackedMemo.empty())
    return QStringLiteral("메모 화일(%1)이 백업에 없습니다")
        .arg(QString::fromStdString(memo.filename().string()));
  return hasMemoFields ? memosMissing(table, memo) : QString();
}

}  // namespace data
