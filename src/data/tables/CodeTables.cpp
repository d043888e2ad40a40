// Layouts and migration rules of the code lists and the postcode directory.
#include "data/tables/CodeTables.h"

#include "data/tables/TableProcedures.h"

namespace data {
namespace {

// Every column is a character field, and cleanCodeListRow relies on that: it reads and writes the
// whole layout as text. A column of another type would need an exception there.
xb::Layout codeListLayout() {
  xb::Layout l{C("APTETC", 10), C("ASM03", 22), C("ASM04", 22),  C("ASM08", 22),  C("ASM10", 36),
               C("ASM11", 22),  C("ASM13", 22), C("ASM14", 36),  C("ASM16", 6),   C("ASM17", 8),
               C("ASM17E", 8),  C("ASM19", 10), C("ASM21", 36),  C("ASM32", 18),  C("ASM34", 18),
               C("ASM82", 22),  C("BKT041", 12), C("BKT042", 12), C("IP016", 10), C("IP020", 10),
               C("IP032", 6),   C("ILM23", 10), C("ILY20", 10),  C("MVT041", 12), C("MVT042", 12),
               C("MVT09", 20),  C("SLB0211", 12), C("SLB0212", 4), C("SLB022", 12), C("SLC14", 40),
               C("SLC15", 40)};
  // codeListGates makes the same numberedNames call. Change both together, or a gate may name a
  // column the layout lacks.
  for (const std::string& n : numberedNames("SLCOM", 2, 13)) l.push_back(C(n, 20));
  for (xb::FieldDef f : {C("SLLST03", 30), C("SLM04", 10), C("SLM042", 10), C("SLM04M", 10),
                         C("SLM26", 14), C("SLM51", 8), C("SLM55", 12), C("SLM09", 16),
                         C("SLM092", 16), C("SLMS04", 20), C("WWM03", 18), C("WWM11", 10),
                         C("WWM12", 10), C("WWM15", 10)})
    l.push_back(f);
  return l;
}

std::vector<FieldGate> codeListGates() {
  std::vector<FieldGate> gates;
  std::vector<std::string> tested{"ASM08", "ASM82", "BKT041", "BKT042", "ILM23",
                                  "ILY20", "SLM26", "SLM092", "WWM11"};
  // The SLCOM columns join the named ones here, so all of them get the same kind of gate: type 'C'
  // and an empty field list.
  for (const std::string& n : numberedNames("SLCOM", 2, 13)) tested.push_back(n);
  for (const std::string& n : tested) gates.push_back({n, 'C', {}});
  return gates;
}

// Every carried column loses an older version's list number.
xb::Status cleanCodeListRow(CopyRow& r) {
  // The values come from the new row, not the old one, so the carried columns must already be in
  // place when this runs.
  for (const xb::FieldDef& f : r.newTable.layout()) {
    const std::string value = r.newTable.getTrimmed(f.name);
    const std::string cleaned = withoutListNumber(value);
    // Both sides are trimmed, so padding alone never counts as a change, and entries without a
    // number are not written again.
    if (cleaned != value) {
      if (xb::Status s = r.newTable.setString(f.name, cleaned); !s) return s;
    }
  }
  return xb::Status::ok();
}

}  // namespace

std::string withoutListNumber(std::string_view v) {
  std::string out(v);
  // The size test must come first, as v[2] is read right after it. The bounds are compared as
  // text, and a Hangul entry starts with a byte above '9' in CP949, so it keeps its first
  // characters.
  if (v.size() >= 3 && v[2] == '.' && v.substr(0, 2) >= "00" && v.substr(0, 2) <= "99")
    out = std::string(v.substr(3));
  const bool digitOrCapital = v.size() >= 2 && ((v[0] >= '0' && v[0] <= '9') ||
                                                (v[0] >= 'A' && v[0] <= 'Z'));
  // This looks at the original text `v`, not at `out`, so one prefix goes at most: "01.A.x"
  // becomes "A.x", because its second character is '1'. An entry of just "A." becomes empty, and
  // an empty entry stays empty.
  if (digitOrCapital && v[1] == '.') out = std::string(v.substr(2));
  return out;
}

// With no tags there is no order to select, hence the 0. No column is held back from copying;
// cleanCodeListRow corrects the carried values in place.
const TableDef& slwithTable() {
  static const TableDef def{"SLWITH.DBF", codeListLayout(), 0, {}, 0, OpenUse::Plain,
                            {codeListGates(), {}, cleanCodeListRow}};
  return def;
}

// The empty last group means the postcode directory has no gates, held-back fields or derive rule
// of its own.
const TableDef& postcodeTable() {
  static const TableDef def{"POSTCODE.DBF",
                            {C("ZIPCODE", 7), C("SIDO", 4), C("GUGUN", 13), C("DONG", 51),
                             C("BUNJI", 26), C("DDD", 3), C("ETC", 70)},
                            0,
                            fieldTags({"ZIPCODE", "ETC"}),
                            1,
                            OpenUse::Shared,
                            {}};
  return def;
}

}  // namespace data

using namespace data;

DATA_TABLE_PROCEDURES_OVER(SLWITH, slwithTable)
DATA_TABLE_PROCEDURES_OVER(POSTCODE, postcodeTable)
