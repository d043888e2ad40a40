// Layouts, tags and migration rules of the driver, fare, counter, code and
// route tables.
#include "data/tables/DriverTables.h"

#include "common/xModule.h"
#include "data/tables/NumberKey.h"
#include "data/tables/TableProcedures.h"
#include "platform/CodePage.h"

namespace data {
namespace {

// The search text joins number and name without blanks, in capitals: "007" and "Kim b" give
// "007KIMB". It is made from the old DRN01, so a search for the number as it used to be typed
// still finds the driver.
xb::Status deriveDriver(CopyRow& r) {
  xb::Table& o = r.oldTable;
  xb::Table& n = r.newTable;
  // The search text keeps the number as it was stored, zeros included.
  const std::string search =
      cp949::upperAscii(RemoveChar(o.getString("DRN01") + o.getString("DRN03"), ' '));
  if (xb::Status s = n.setString("DRN01", normalizedNumberKey(o.getString("DRN01"))); !s) return s;
  // DRN09 is on the list of fields not carried, so without a passed gate nothing is written to it
  // here. With one, "010-1234-5678" is stored as "01012345678".
  if (r.passed("DRN09")) {
    if (xb::Status s = n.setString("DRN09", DigitsOnly(o.getString("DRN09"))); !s) return s;
  }
  return n.setString("DRN65", search);
}

}  // namespace

// DRN09 is both gated and held back: the gate answers r.passed in deriveDriver, which then writes
// the digits. D050304 is held back too and gets no value from that rule.
const TableDef& drnTable() {
  static const TableDef def{
      "DRN.DBF",
      {C("DRN01", 10), C("DRN02", 10), C("DRN03", 10), C("DRN04", 20), C("DRN05", 20),
       C("DRN06", 14), C("DRN07", 20), C("DRN08", 20), C("DRN09", 14), C("DRN21", 10),
       C("DRN22", 5),  C("DRN23", 5),  C("DRN31", 7),  C("DRN32", 40), C("DRN33", 40),
       C("DRN34", 14), N("DRN40", 10), N("DRN41", 2),  C("DRN65", 38), M("DRN88"),
       N("D050304", 1)},
      25,
      fieldTags({"DRN01", "DRN02", "DRN03", "DRN65"}),
      1,
      OpenUse::Shared,
      {gatesOf('C', {"DRN07", "DRN08", "DRN09"}) + gatesOf('N', {"DRN40", "DRN41"}),
       {"DRN01", "DRN09", "DRN65", "D050304"},
       deriveDriver}};
  return def;
}

// The key joins two fields of 12, so it is 24 characters long. A search for a pair must pad DRC12
// to its full 12, or the second half won't line up.
const TableDef& drcTable() {
  static const TableDef def{"DRC.DBF",
                            {C("DRC11", 5), C("DRC12", 12), C("DRC21", 5), C("DRC22", 12),
                             N("DRC03", 3), N("DRC04", 3), N("DRC05", 6), C("DRC06", 4)},
                            8,
                            {tag("DRC12", "DRC12+DRC22")},
                            1,
                            OpenUse::Shared,
                            {{{"DRC06", 'C', {}}}}};
  return def;
}

// The closing `true` is a copy rule the other tables here leave unset; it goes with a copier that
// carries no rows, so the counters begin again after a rebuild.
const TableDef& drlTable() {
  static const TableDef def{"DRL.DBF",
                            {C("DRL01", 10), N("DRL02", 10), N("DRL03", 10), N("DRL04", 10)},
                            10,
                            {tag("DRL01")},
                            1,
                            OpenUse::Shared,
                            {{}, {}, {}, {}, true}};
  return def;
}

const TableDef& drtTable() {
  static const TableDef def{
      "DRT.DBF", {C("DRT01", 7), C("DRT02", 40)}, 4, {tag("DRT02")}, 1, OpenUse::Shared, {}};
  return def;
}

// There are two ways in: DRA12+DRA22 finds a pair by a 26-character key, and DRA1U finds by DRA12
// alone. DRA1U is not a field name, so its expression has to be written out.
const TableDef& draTable() {
  static const TableDef def{"DRA.DBF",
                            {C("DRA11", 5), C("DRA12", 13), C("DRA21", 5), C("DRA22", 13),
                             N("DRA03", 3), N("DRA04", 3), N("DRA05", 10), C("DRA06", 4)},
                            8,
                            {tag("DRA12", "DRA12+DRA22"), tag("DRA1U", "DRA12", "", false, true)},
                            1,
                            OpenUse::Shared,
                            {}};
  return def;
}

}  // namespace data

using namespace data;

DATA_TABLE_PROCEDURES_OVER(DRN, drnTable)
DATA_TABLE_PROCEDURES_OVER(DRC, drcTable)
DATA_TABLE_PROCEDURES_OVER(DRL, drlTable)
DATA_TABLE_PROCEDURES_OVER(DRT, drtTable)
DATA_TABLE_PROCEDURES_OVER(DRA, draTable)
