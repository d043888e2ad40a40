// Layouts, tags and migration rules of the trip tables DRD and DRH.
#include "data/TripTables.h"

#include "common/xModule.h"
#include "data/TableProcedures.h"

namespace data {
namespace {

// Index condition that keeps deleted receptions out of a tag, so a seek or walk through it does
// not meet them.
const char* const kNotDeleted = "!deleted()";

xb::TagDef receptionTag(std::string name, std::string key = {}, bool descending = false) {
  return tag(std::move(name), std::move(key), kNotDeleted, descending);
}

// The digit key of the contact telephone, when the telephone was carried;
// `minDigits` digits at least, else blank.
CopyPlan::Derive digitKeyFrom(const char* phoneField, size_t minDigits) {
  // The field name is captured as a bare pointer and used long after this call, so callers must
  // pass a string literal or other text that lives as long as the table description.
  return [phoneField, minDigits](CopyRow& r) {
    // When the old table had no telephone field of the gated type there is nothing to derive from,
    // and CID12 stays as the append left it.
    if (!r.passed(phoneField)) return xb::Status::ok();
    const std::string digits = DigitsOnly(r.oldTable.getString(phoneField));
    // With a minimum of 4, the digits 119 give a blank key and 0212 is kept; with a minimum of 0
    // whatever digits there are go in.
    return r.newTable.setString("CID12", digits.size() >= minDigits ? digits : std::string());
  };
}

}  // namespace

// Built once, at the first call, and shared by the creator, open procedure and copier. CID12 is
// listed as not carried because digitKeyFrom writes it anew from DRD12, and that works only while
// DRD12 keeps its gate. The DRD13C gate admits seven fields together: an old table without DRD13C
// as text carries none of them, even if it has a DRD16. Fields under no gate, such as DRD01, are
// carried whenever the old table has them. The tag TAG has no condition, so deleted rows stay in
// it.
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
      {{{"DRM01", 'C', {"DRM01", "DRM02", "DRD42"}},
        {"DRD12", 'C', {}},
        {"DRD13", 'C', {}},
        {"DRD14", 'N', {}},
        {"DRD15", 'C', {}},
        {"DRD13C", 'C', {"DRD13C", "DRD16", "DRD20", "DRD21", "DRD22", "DRD23", "DRD30"}},
        {"DRD24", 'N', {}},
        {"DRD25", 'M', {}},
        {"DRD31", 'C', {}},
        {"DRD32", 'C', {}},
        {"DRD33", 'C', {}},
        {"DRD34", 'C', {}},
        {"DRD40", 'C', {}},
        {"DRD41", 'C', {}},
        {"DRD43", 'N', {}},
        {"DRD44", 'N', {}},
        {"DRD45", 'N', {}},
        {"SMS_NO", 'L', {}}},
       {"CID12"},
       digitKeyFrom("DRD12", 0)}};
  return def;
}

// Differs from DRD in ways that matter when a field is added to both: DRH11, DRH14, DRH23 and
// DRH24 are 7 wide where DRD has 10, and the tags do not leave out deleted rows, though four of
// them leave out rows whose key field is blank. DRH31 is not carried and nothing derives it, so
// migrated rows keep it as appended.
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
      {{{"DRM01", 'C', {}},
        {"DRH12", 'C', {}},
        {"DRH13", 'C', {}},
        {"DRH14", 'N', {}},
        {"DRH15", 'C', {}},
        {"DRH13C", 'C', {"DRH13C", "DRH16", "DRH20", "DRH21", "DRH22", "DRH23", "DRH30"}},
        {"DRH24", 'N', {}},
        {"DRH25", 'M', {}},
        {"DRH40", 'C', {}},
        {"DRH41", 'C', {}}},
       {"DRH31", "CID12"},
       digitKeyFrom("DRH12", 4)}};
  return def;
}

}  // namespace data

using namespace data;

xb::Status DRDTableCreate(const std::filesystem::path& dbf) { return createTable(drdTable(), dbf); }
// The description asks for shared use, so a missing index is first built under exclusive use and
// the table then reopened shared.
xb::Status DRDTableOpen(xb::Table& t, const std::filesystem::path& folder) {
  return openTable(drdTable(), t, folder);
}
// The new table comes first, the old one second. The copy resets the old table's order and moves
// its cursor to the end.
xb::Status DRDTableCopy(xb::Table& n, xb::Table& o) { return copyTable(drdTable(), n, o); }

xb::Status DRHTableCreate(const std::filesystem::path& dbf) { return createTable(drhTable(), dbf); }
xb::Status DRHTableOpen(xb::Table& t, const std::filesystem::path& folder) {
  return openTable(drhTable(), t, folder);
}
xb::Status DRHTableCopy(xb::Table& n, xb::Table& o) { return copyTable(drhTable(), n, o); }
