// Layouts, tags and migration rules of the book and tax-invoice tables.
#include "data/tables/BookTables.h"

#include <QString>

#include "common/xModule.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/TableProcedures.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace data {
namespace {

// A book table: the date, summary and account, memo and amounts.
TableDef book(std::string file, xb::Layout layout, const std::vector<std::string>& tagNames,
              const char* label) {
  // Members not set here keep TableDef's defaults. The label arrives as a UTF-8 literal and is
  // stored as CP949, so it can only hold characters that code page has.
  TableDef def;
  def.fileName = std::move(file);
  def.layout = std::move(layout);
  def.tags = fieldTags(tagNames);
  def.copy.memoLossLabel = cp949::fromUtf8Lossy(label);
  return def;
}

// A master table gets one tag, on its first field, so the field order in the lists below decides
// the index: SLG is indexed on SLG01, SLL on SLL01. The layout must hold at least one field,
// because front() of an empty one is undefined.
TableDef master(std::string file, xb::Layout layout) {
  TableDef def;
  def.fileName = std::move(file);
  // This has to come before the move on the next line: once moved from, `layout` can no longer be
  // relied on to have a first field.
  def.tags = fieldTags({layout.front().name});
  def.layout = std::move(layout);
  return def;
}

// Both fields stand in asdocTable's list of fields not carried, so this rule supplies their
// values. They are read from the old row, which makes the order of the two writes unimportant. A
// failure on ASDOC01 ends the row before ASDOC02 is set.
xb::Status deriveInvoiceCustomer(CopyRow& r) {
  if (xb::Status s = r.newTable.setString("ASDOC01", AlignRight10(r.oldTable.getString("ASDOC01")));
      !s)
    return s;
  return r.newTable.setString("ASDOC02", NormalizeYear(r.oldTable.getTrimmed("ASDOC02")));
}

// LST01 goes through the same AlignRight10 as ASDOC01 above. Keep the two conversions alike, so
// that keys which were equal in the old tables come out equal in the new ones.
xb::Status deriveDocumentLine(CopyRow& r) {
  return r.newTable.setString("LST01", AlignRight10(r.oldTable.getString("LST01")));
}

}  // namespace

const TableDef& slbankTable() {
  // A static local is built on the first call and lives until the program ends, so callers may
  // keep the reference. The other descriptions here are made the same way.
  static const TableDef def = book("SLBANK.DBF",
                                   {C("SLB01", 10), C("SLB02", 12), C("SLB03", 18), M("SLB09"),
                                    N("SLB11", 9), N("SLB12", 9), N("SLB13", 9)},
                                   {"SLB01", "SLB02", "SLB03"}, "예금관리(");
  return def;
}

// The second tag here is SLB03, whereas in SLBANK it is SLB02; code that selects a tag by number
// can't treat the two books alike.
const TableDef& sllentTable() {
  static const TableDef def = book("SLLENT.DBF",
                                   {C("SLB01", 10), C("SLB02", 7), C("SLB03", 18), M("SLB09"),
                                    N("SLB11", 9), N("SLB12", 9)},
                                   {"SLB01", "SLB03"}, "대출관리(");
  return def;
}

// The amounts are 8 wide, against 9 in the other books. The width counts the sign, so the range is
// -9999999 to 99999999.
const TableDef& slcardTable() {
  static const TableDef def = book("SLCARD.DBF",
                                   {C("SLB01", 10), C("SLB02", 7), C("SLB03", 14), M("SLB09"),
                                    N("SLB11", 8), N("SLB12", 8), N("SLB13", 8), N("SLB14", 8)},
                                   {"SLB01", "SLB03"}, "카드관리(");
  return def;
}

// SLB01 is 2 wide here and 10 in the other books; the year and month stand in the name of the
// monthly file. The file name given here is the template's, so SLCOINTableOpen has to build the
// monthly name itself.
const TableDef& slcoinTable() {
  static const TableDef def = book("SLCOIN.DBF",
                                   {C("SLB01", 2), C("SLB02", 12), C("SLB03", 26), M("SLB09"),
                                    N("SLB11", 9), N("SLB12", 9), N("SLB13", 9)},
                                   {"SLB01", "SLB02"}, "금전관리(");
  return def;
}

const TableDef& slgTable() {
  static const TableDef def =
      master("SLG.DBF", {C("SLG01", 18), C("SLG02", 20), C("SLG03", 20), C("SLG04", 20),
                         C("SLG05", 10), C("SLG06", 20), C("SLG07", 20)});
  return def;
}

const TableDef& sllTable() {
  static const TableDef def = master("SLL.DBF", {C("SLL01", 12), C("SLL02", 10), C("SLL03", 10),
                                                 C("SLL04", 4), N("SLL05", 10), N("SLL06", 8)});
  return def;
}

const TableDef& sldTable() {
  static const TableDef def =
      master("SLD.DBF", {C("SLD01", 14), C("SLD02", 20), C("SLD03", 20), C("SLD04", 20),
                         C("SLD05", 20), C("SLD06", 10), C("SLD07", 10)});
  return def;
}

// The values are positional and must follow the member order of TableDef; there is no ASDOC11
// between ASDOC10 and ASDOC12. The last group holds the copy rules: no gates, the two fields
// deriveInvoiceCustomer fills, that function, and the memo-loss label.
const TableDef& asdocTable() {
  static const TableDef def{
      "ASDOC.DBF",
      {C("ASDOC01", 10), C("ASDOC02", 10), C("ASDOC03", 24), C("ASDOC04", 16), C("ASDOC05", 32),
       C("ASDOC06", 32), C("ASDOC07", 12), C("ASDOC08", 12), C("ASDOC09", 16), C("ASDOC10", 16),
       C("ASDOC12", 12), M("ASDOC88")},
      0,
      fieldTags({"ASDOC01", "ASDOC03"}),
      1,
      OpenUse::Shared,
      {{}, {"ASDOC01", "ASDOC02"}, deriveInvoiceCustomer, cp949::fromUtf8Lossy("세금계산서(")}};
  return def;
}

// The first tag joins two fields of 10 into a 20-character key, so the rows of one LST01 lie
// together, ordered by LST02. A width with decimals counts the point: LST15 at 8,1 holds up to
// 999999.9.
const TableDef& asdoclstTable() {
  static const TableDef def{
      "ASDOCLST.DBF",
      {C("LST01", 10), C("LST02", 10), C("LST10", 4), C("LST11", 2), C("LST12", 2),
       C("LST13", 20), C("LST14", 12), N("LST15", 8, 1), N("LST16", 7, 1), N("LST17", 11, 1),
       N("LST18", 2), N("LST19", 10)},
      0,
      {tag("LST01", "LST01+LST02"), tag("LST02")},
      1,
      OpenUse::Shared,
      {{{"LST10", 'C', {}}}, {"LST01"}, deriveDocumentLine}};
  return def;
}

}  // namespace data

using namespace data;

// These tables are opened under the fixed name in their description. SLCOIN needs a month to find
// its file, so its three procedures are written out below.
DATA_TABLE_PROCEDURES_OVER(SLBANK, slbankTable)
DATA_TABLE_PROCEDURES_OVER(SLG, slgTable)
DATA_TABLE_PROCEDURES_OVER(SLLENT, sllentTable)
DATA_TABLE_PROCEDURES_OVER(SLL, sllTable)
DATA_TABLE_PROCEDURES_OVER(SLCARD, slcardTable)
DATA_TABLE_PROCEDURES_OVER(SLD, sldTable)

xb::Status SLCOINTableCreate(const std::filesystem::path& dbf) {
  return createTable(slcoinTable(), dbf);
}
xb::Status SLCOINTableOpen(xb::Table& t, std::string_view yyyymm,
                           const std::filesystem::path& dataFolder) {
  // The check comes before any path is formed, so a text such as "202413" (month 13) never becomes
  // part of a file name.
  if (!isMonthText(yyyymm)) {
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QStringLiteral("금전관리 월이 올바르지 않습니다: ") +
                                 cp949::toQString(yyyymm));
  }
  // For "202405" this opens COIN\DB202405.DBF, with COIN\SLCOIN.DBF as the template. The
  // description is shared by all months; just the file name differs.
  return openFromTemplate(slcoinTable(), t, paths::resolve(dataFolder, "COIN"), "SLCOIN.DBF",
                          "DB" + std::string(yyyymm) + ".DBF");
}
xb::Status SLCOINTableCopy(xb::Table& n, xb::Table& o) { return copyTable(slcoinTable(), n, o); }

DATA_TABLE_PROCEDURES_OVER(ASDOC, asdocTable)
DATA_TABLE_PROCEDURES_OVER(ASDOCLST, asdoclstTable)
