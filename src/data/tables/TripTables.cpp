// Layouts, tags and migration rules of the trip tables DRD and DRH and of
// the closing records beside DRH.
#include "data/tables/TripTables.h"

#include "common/xModule.h"
#include "data/tables/TableProcedures.h"
#include "platform/Paths.h"

namespace data {
namespace {

// Describes the reception, closed-trip and closing-record tables and gives each its create, open
// and copy procedures. The descriptions are built on first use and shared by reference, so layout,
// tags and copy rules come from one place for all three procedures. The two trip tables share most
// of their migration gates through tripGates() and refill CID12 through digitKeyFrom(). The
// closing records have neither tags nor copy rules, and their open procedure differs by making a
// missing file first.
const char* const kNotDeleted = "!deleted()";

// Puts the same not-deleted condition on each tag it makes, so deleted receptions stay out of
// those orders. The tag named TAG is made with tag() directly, because its key is DELETED() itself
// and it must cover the deleted rows too.
xb::TagDef receptionTag(std::string name, std::string key = {}, bool descending = false) {
  return tag(std::move(name), std::move(key), kNotDeleted, descending);
}

// The digit key of the contact telephone, when the telephone was carried;
// `minDigits` digits at least, else blank.
CopyPlan::Derive digitKeyFrom(const char* phoneField, size_t minDigits) {
  // Captures the pointer, not the text, and lives as long as the static description: pass string
  // literals as the field name.
  return [phoneField, minDigits](CopyRow& r) {
    // Without a carried telephone CID12 is left untouched, and the row's copy goes on.
    if (!r.passed(phoneField)) return xb::Status::ok();
    const std::string digits = DigitsOnly(r.oldTable.getString(phoneField));
    // With a minimum of 4, "119" gives a blank key and "123-4567" gives "1234567"; with DRD's
    // minimum of 0, "119" is kept.
    return r.newTable.setString("CID12", digits.size() >= minDigits ? digits : std::string());
  };
}

// The gates both trip tables share, `p` being the table's field prefix
// ("DRD", "DRH"): the customer details (carried as `detailFields`), contact,
// fare, charges, memos and the closing fields.
std::vector<FieldGate> tripGates(const std::string& p, std::vector<std::string> detailFields) {
  // The prefix is joined to each suffix, so "13C" becomes DRD13C or DRH13C. A suffix added here
  // must therefore exist in both layouts with the same type; fields of one table only, such as
  // DRD43, belong in that table's own description.
  return std::vector<FieldGate>{{"DRM01", 'C', std::move(detailFields)},
                                {p + "13C", 'C', {p + "13C", p + "16", p + "20", p + "21",
                                                  p + "22", p + "23", p + "30"}}} +
         gatesOf('C', {p + "12", p + "13", p + "15", p + "40", p + "41"}) +
         gatesOf('N', {p + "14", p + "24"}) + gatesOf('M', {p + "25"});
}

}  // namespace

const TableDef& drdTable() {
  static const TableDef def{
      "DRD.DBF",
      {C("DRD01", 10), C("DRD02", 10), C("DRD03", 26), C("DRD04", 10), C("DRD05", 5),
       C("DRD06", 12), C("DRM01", 40), C("DRD07", 5),  C("DRD08", 12), C("DRM02", 28),
       C("DRD09", 5),  C("DRD10", 10), N("DRD11", 10), C("DRD12", 14), C("DRD13C", 10),
       C("DRD13", 24), N("DRD14", 10), C("DRD15", 5),  C("DRD16", 10), C("DRD20", 1),
       M("DRD21"),     C("DRD22", 10), N("DRD23", 10), N("DRD24", 10), M("DRD25"),
       C("DRD30", 10), C("DRD31", 13), C("DRD32", 2),  C("DRD33", 10), C("DRD34", 2),
       C("DRD40", 10), C("DRD41", 2),  L("DRD42"),     N("DRD43", 10), N("DRD44", 10),
       N("DRD45", 10), L("SMS_NO"),    C("CID12", 13)},
      100,
      {receptionTag("DRD01"), receptionTag("DRD04"), receptionTag("DRD10", "DRD10+DRD04"),
       receptionTag("DRD30"), receptionTag("DRD0407", "DRD04+DRD07"),
       receptionTag("DRD0409", "DRD04+DRD09"), receptionTag("DRD0430", "DRD04+DRD30", true),
       receptionTag("DRD0431", "DRD04+DRD31", true), receptionTag("DRD20"),
       receptionTag("CID12"), tag("TAG", "DELETED()")},
      1,
      OpenUse::Shared,
      {tripGates("DRD", {"DRM01", "DRM02", "DRD42"}) +
           gatesOf('C', {"DRD31", "DRD32", "DRD33", "DRD34"}) +
           gatesOf('N', {"DRD43", "DRD44", "DRD45"}) + gatesOf('L', {"SMS_NO"}),
       {"CID12"},
       digitKeyFrom("DRD12", 0)}};
  return def;
}

// The number fields are narrower than in DRD: DRH11, DRH14, DRH23 and DRH24 are 7 wide where DRD's
// are 10, so 9999999 is the largest whole number they hold.
const TableDef& drhTable() {
  static const TableDef def{
      "DRH.DBF",
      {C("DRH01", 10), C("DRH02", 10), C("DRH03", 26), C("DRH04", 10), C("DRH05", 5),
       C("DRH06", 12), C("DRM01", 40), C("DRH07", 5),  C("DRH08", 12), C("DRH09", 5),
       C("DRH10", 10), N("DRH11", 7),  C("DRH12", 14), C("DRH13C", 10), C("DRH13", 24),
       N("DRH14", 7),  C("DRH15", 5),  C("DRH16", 10), C("DRH20", 1),  M("DRH21"),
       C("DRH22", 10), N("DRH23", 7),  N("DRH24", 7),  M("DRH25"),     C("DRH30", 10),
       C("DRH31", 14), C("DRH40", 10), C("DRH41", 2),  C("CID12", 13)},
      50,
      {tag("DRH01", "DRH01+DRH04"), tag("DRH04"), tag("DRH10", "DRH10+DRH04+DRH15"),
       tag("DRH13C", "", "!EMPTY(DRH13C)"), tag("DRH20"), tag("DRH06", "", "!EMPTY(DRH06)"),
       tag("DRH15"), tag("DRH40", "", "!EMPTY(DRH40)"), tag("CID12", "", "!EMPTY(CID12)")},
      1,
      OpenUse::Shared,
      {tripGates("DRH", {}),
       {"CID12"},
       digitKeyFrom("DRH12", 4)}};
  return def;
}

// Plain use with no tags means that opening it builds no index and rows are read in the order they
// were appended.
const TableDef& closerecTable() {
  static const TableDef def{
      "CLOSEREC.DBF", {C("TRIP", 20), C("POSTED", 200)}, 0, {}, 0, OpenUse::Plain, {}};
  return def;
}

}  // namespace data

using namespace data;

DATA_TABLE_PROCEDURES_OVER(DRD, drdTable)
DATA_TABLE_PROCEDURES_OVER(DRH, drhTable)

xb::Status CLOSERECTableCreate(const std::filesystem::path& dbf) {
  return createTable(closerecTable(), dbf);
}

// Written out instead of using the macro, whose open procedure would fail on a missing file.
xb::Status CLOSERECTableOpen(xb::Table& table, const std::filesystem::path& folder) {
  const std::filesystem::path file = paths::resolve(folder, closerecTable().fileName);
  // With the error code, a failed check does not throw; it counts as missing and leads to the
  // create attempt.
  std::error_code ec;
  // Another PC may make it meanwhile: its file is then opened as it is.
  if (!std::filesystem::exists(file, ec)) (void)createTable(closerecTable(), file);
  // Decides the result alone: the create's status was dropped, so if there is still no file to
  // open, the caller gets the error from here.
  return openTableFile(closerecTable(), table, file);
}

xb::Status CLOSERECTableCopy(xb::Table& newTable, xb::Table& oldTable) {
  return copyTable(closerecTable(), newTable, oldTable);
}
