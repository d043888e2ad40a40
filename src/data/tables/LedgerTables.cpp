// Layouts, tags and migration rules of the ledger, shop-detail, planner and
// maintenance-only tables.
#include "data/tables/LedgerTables.h"

#include <QString>

#include "data/tables/TableProcedures.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace data {
namespace {

// The opening use, the order after opening and the remaining copy rules keep TableDef's defaults.
// Tables that need something else change the returned value before it becomes const, as slcomTable
// does.
TableDef simple(std::string file, xb::Layout layout, std::vector<xb::TagDef> tags,
                std::vector<FieldGate> gates = {}) {
  TableDef def;
  def.fileName = std::move(file);
  def.layout = std::move(layout);
  def.tags = std::move(tags);
  def.copy.gates = std::move(gates);
  return def;
}

// An older details key without its owner letter was a customer's.
xb::Status deriveShopDetails(CopyRow& r) {
  const int i = r.oldTable.fieldIndex("SLCOM01");
  // An old table without this field is no error; the new row simply gets no key from here.
  if (i < 0) return xb::Status::ok();
  std::string key = r.oldTable.getString("SLCOM01");
  // The width of the old field decides, not the single value: a 10-wide table gets "M" on each
  // key, so "1234567890" becomes "1234567890M" and fills the new width of 11. Keys from a table of
  // another width pass unchanged. The key is read without trimming, so that a short one isn't cut
  // before the letter is added.
  if (r.oldTable.layout()[i].width == 10) key += "M";
  return r.newTable.setString("SLCOM01", key);
}

// The H and T series use the same bounds, so each H field has a T field of the same number. All H
// fields come before the first T field; keep the bounds equal when changing either.
xb::Layout plannerLayout() {
  xb::Layout l{C("DATE", 10), C("LUNAR", 10), C("SLM99", 9), C("STR1", 46), M("MEMO1")};
  for (const std::string& n : numberedNames("H", 1, 17)) l.push_back(C(n, 5));
  for (const std::string& n : numberedNames("T", 1, 17)) l.push_back(C(n, 40));
  return l;
}

xb::Layout textFields(const std::vector<std::string>& names, int width) {
  xb::Layout l;
  for (const std::string& n : names) l.push_back(C(n, width));
  return l;
}

// The left side is taken by value, so neither operand changes, and the fields of `b` follow those
// of `a` in order. This order is the field order of the created table.
xb::Layout operator+(xb::Layout a, const xb::Layout& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// The single tag joins fields of 11, 10 and 8 into a 29-character key: rows group by SLLST01, then
// SLLST02, then SLLST08.
const TableDef& sllstTable() {
  static const TableDef def =
      simple("SLLST.DBF",
             {C("SLLST01", 11), C("SLLST02", 10), C("SLLST03", 30), N("SLLST04", 8),
              N("SLLST05", 8), N("SLLST06", 8), N("SLLST07", 10), C("SLLST08", 8),
              C("SLLST09", 30)},
             {tag("SLLST01", "SLLST01+SLLST02+SLLST08")},
             gatesOf('N', {"SLLST04", "SLLST05", "SLLST06", "SLLST07"}) +
                 gatesOf('C', {"SLLST08", "SLLST09"}));
  return def;
}

// The first tag puts SLCMEM05 ahead of SLCMEM01, so rows sort by the 4-wide field first, although
// it comes later in the layout.
const TableDef& slcmemTable() {
  static const TableDef def =
      simple("SLCMEM.DBF",
             {C("SLCMEM01", 10), C("SLCMEM02", 14), C("SLCMEM03", 14), C("SLCMEM04", 10),
              C("SLCMEM05", 4), C("SLCMEM06", 10)},
             {tag("SLCMEM05", "SLCMEM05+SLCMEM01"), tag("SLCMEM06")});
  return def;
}

const TableDef& slcomTable() {
  // The lambda runs once, on the first call: it adjusts the result of simple() while it can still
  // be changed, and the finished copy is const.
  static const TableDef def = [] {
    TableDef d = simple("SLCOM.DBF", xb::Layout{C("SLCOM01", 11)} +
                                         textFields(numberedNames("SLCOM", 2, 15), 20),
                        {tag("SLCOM01")});
    d.use = OpenUse::Exclusive;
    // SLCOM01 is held back so that deriveShopDetails alone decides its value, including the added
    // letter.
    d.copy.notCarried = {"SLCOM01"};
    d.copy.derive = deriveShopDetails;
    return d;
  }();
  return def;
}

// SLDM01 to SLDM09 have no gate; the fields after them do. The tag list starts with SLDM10, so
// that is the first tag, not SLDM01.
const TableDef& sldmTable() {
  static const TableDef def = [] {
    TableDef d = simple(
        "SLDM.DBF",
        {C("SLDM01", 10), C("SLDM02", 2),  C("SLDM03", 30), C("SLDM04", 3),  C("SLDM05", 5),
         C("SLDM06", 5),  C("SLDM07", 2),  C("SLDM08", 14), C("SLDM09", 14), C("SLDM10", 10),
         C("SLDM11", 14), C("SLDM12", 10), C("SLDM39", 1),  C("SLDM21", 7),  C("SLDM22", 40),
         C("SLDM23", 40), C("SLDM24", 30), C("SLDM25", 14), C("SLDM26", 14), C("SLDM31", 7),
         C("SLDM32", 40), C("SLDM33", 40), C("SLDM99", 6)},
        fieldTags({"SLDM10", "SLDM01", "SLDM03", "SLDM05", "SLDM12"}),
        gatesOf('C', {"SLDM10", "SLDM11", "SLDM12", "SLDM39", "SLDM21", "SLDM22", "SLDM23",
                      "SLDM24", "SLDM25", "SLDM26", "SLDM31", "SLDM32", "SLDM33", "SLDM99"}));
    d.use = OpenUse::Exclusive;
    return d;
  }();
  return def;
}

// The key of 10+1 characters keeps the rows of one SLFAM01 together, ordered by SLFAM02.
const TableDef& slfamTable() {
  static const TableDef def =
      simple("SLFAM.DBF",
             {C("SLFAM01", 10), C("SLFAM02", 1), C("SLFAM03", 4), C("SLFAM04", 10),
              C("SLFAM05", 2), C("SLFAM06", 14)},
             {tag("SLFAM01", "SLFAM01+SLFAM02")});
  return def;
}

// This table has a memo field but sets no memo-loss label, unlike sltimeTable.
const TableDef& slfrontTable() {
  static const TableDef def =
      simple("SLFRONT.DBF",
             {C("SLFRONT01", 10), C("SLFRONT02", 5), C("SLFRONT03", 10), C("SLFRONT04", 30),
              C("SLFRONT05", 30), C("SLFRONT06", 40), C("SLFRONT07", 10), C("SLFRONT08", 5),
              C("SLFRONT09", 10), M("SLFRONT88")},
             {tag("SLFRONT01", "SLFRONT01+SLFRONT02"), tag("SLFRONT03"), tag("SLFRONT04")});
  return def;
}

// The single first and last fields are written as xb::Layout{...} because a bare braced list can't
// be an operand of +.
const TableDef& slrasaTable() {
  static const TableDef def =
      simple("SLRASA.DBF",
             xb::Layout{C("SLRASA00", 11)} + textFields(numberedNames("SLRASA", 1, 33), 20) +
                 xb::Layout{C("SLRASA34", 54)},
             {tag("SLRASA00")});
  return def;
}

const TableDef& slmsTable() {
  static const TableDef def = [] {
    TableDef d = simple("SLMS.DBF",
                        {C("SLMS01", 10), C("SLMS02", 10), C("SLMS02M", 5), C("SLMS03", 2),
                         C("SLMS04", 20), C("SLMS05", 1), C("SLMS06", 10), C("SLMS07", 1),
                         C("SLMS08", 16)},
                        {tag("SLMS01", "SLMS01+SLMS04+SLMS07"), tag("SLMS02M"), tag("SLMS02")},
                        gatesOf('C', {"SLMS02M", "SLMS07", "SLMS08"}));
    // Opening ends on the second tag, SLMS02M, instead of the first. The number counts positions
    // in the tag list, so a tag inserted ahead of it would change the order users of this table
    // get.
    d.orderAfterOpen = 2;
    return d;
  }();
  return def;
}

const TableDef& sltimeTable() {
  static const TableDef def = [] {
    TableDef d = simple("SLTIME.DBF", plannerLayout(), {tag("DATE")}, gatesOf('C', {"STR1"}));
    // simple() has no parameter for this label, so it is set afterwards, in CP949 as for the
    // books.
    d.copy.memoLossLabel = cp949::fromUtf8Lossy("일정관리(");
    return d;
  }();
  return def;
}

}  // namespace data

using namespace data;

DATA_TABLE_PROCEDURES_OVER(SLLST, sllstTable)
DATA_TABLE_PROCEDURES_OVER(SLCMEM, slcmemTable)
DATA_TABLE_PROCEDURES_OVER(SLCOM, slcomTable)
DATA_TABLE_PROCEDURES_OVER(SLDM, sldmTable)
DATA_TABLE_PROCEDURES_OVER(SLFAM, slfamTable)
DATA_TABLE_PROCEDURES_OVER(SLFRONT, slfrontTable)
DATA_TABLE_PROCEDURES_OVER(SLRASA, slrasaTable)
DATA_TABLE_PROCEDURES_OVER(SLMS, slmsTable)

xb::Status SLTIMETableCreate(const std::filesystem::path& dbf) {
  return createTable(sltimeTable(), dbf);
}
xb::Status SLTIMETableOpen(xb::Table& t, int year, const std::filesystem::path& dataFolder) {
  // The file name takes exactly four digits, so 999 and 10000 are refused before any path is
  // formed or file touched.
  if (year < 1000 || year > 9999) {
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QStringLiteral("일정관리 연도가 올바르지 않습니다: %1").arg(year));
  }
  // The year 2024 opens TIME\SL2024.DBF, with TIME\SLTIME.DBF as the template; the layout and tags
  // are the same for all years.
  return openFromTemplate(sltimeTable(), t, paths::resolve(dataFolder, "TIME"), "SLTIME.DBF",
                          "SL" + std::to_string(year) + ".DBF");
}
xb::Status SLTIMETableCopy(xb::Table& n, xb::Table& o) { return copyTable(sltimeTable(), n, o); }
