// Layouts, tags and migration rules of the customer tables DRM and DRS.
#include "data/tables/CustomerTables.h"

#include "common/xModule.h"
#include "data/tables/TableProcedures.h"

namespace data {
namespace {

// Last four characters of digits; shorter when there are fewer.
std::string lastFour(const std::string& digits) { return RightStr(digits, 4); }

// The card's digit keys, last-four keys, laid-out telephones, search texts
// and memo are recomputed from the old row rather than carried (SLM55 as
// the card builds it, never left blank: the duplicate check searches it).
xb::Status deriveCustomer(CopyRow& r) {
  xb::Table& o = r.oldTable;
  xb::Table& n = r.newTable;
  // The digits are kept because three fields come from them: "010-1234-5678" gives "01012345678"
  // for CID12, "5678" for SLM12N, and the laid-out number for SLM12. d27 serves its three fields
  // the same way.
  const std::string d12 = DigitsOnly(o.getString("SLM12"));
  const std::string d27 = DigitsOnly(o.getString("SLM27"));
  // The memo is taken up now but written last, since the lines of an older card may still be added
  // to it.
  std::string memo = memoToCarry(o, "SLM88");
  std::string m1 = o.getTrimmed("DRM01");
  std::string m2 = o.getTrimmed("DRM02");
  if (!r.passed("DRD06")) {
    // An older card kept two lines of other matters here: they move into
    // the memo, so the fields can hold the departure and destination details.
    m1 = TrimStr(m1);
    m2 = TrimStr(m2);
    if (!m1.empty() || !m2.empty()) {
      // Both commas are written even when one line is empty: memo "A" with the lines "x" and ""
      // becomes "A,x,". Clearing m1 and m2 then leaves DRM01 and DRM02 blank in the new row.
      memo = memo + "," + m1 + "," + m2;
      m1.clear();
      m2.clear();
    }
  }
  // Build this list after the block above, because DRM01 and DRM02 take whatever it left in m1 and
  // m2. A telephone with fewer than four digits gives a blank last-four key, while SLM03 keeps
  // what there is: a vehicle number with the digits "123" gives "123". SLM56 reads the old DRM01
  // and DRM02 directly, and is filled only when its gate passed.
  const std::pair<const char*, std::string> values[] = {
      {"SLM12N", d12.size() >= 4 ? lastFour(d12) : std::string()},
      {"SLM27N", d27.size() >= 4 ? lastFour(d27) : std::string()},
      {"SLM03", lastFour(DigitsOnly(o.getString("SLM02")))},
      {"SLM12", PhoneFormat(d12)},
      {"SLM27", PhoneFormat(d27)},
      {"SLM56", r.passed("SLM56") ? RemoveChar(o.getString("DRM01") + o.getString("DRM02"), ' ')
                                  : std::string()},
      {"SLM66", RemoveChar(o.getString("SLM22") + o.getString("SLM23"), ' ')},
      {"SLM55", customerSearchKey(o.getString("SLM01"), o.getString("SLM02"),
                                  o.getString("SLM27"), o.getString("SLM12"))},
      {"DRM01", m1},
      {"DRM02", m2},
      {"CID12", d12},
      {"CID27", d27},
  };
  // These fields and SLM88 are on drmTable's list of fields not carried; a field added here
  // belongs on that list too. SLM99 is on it as well but gets no value here. The first failed
  // write ends the row before the memo is written.
  for (const auto& [field, value] : values) {
    if (xb::Status s = n.setString(field, value); !s) return s;
  }
  return n.setMemo("SLM88", memo);
}

}  // namespace

// For "Kim", "12가 3456", "02-123-4567" and "010-1111-2222" the key is
// "Kim12가345602123456701011112222". The telephone comes before the mobile, and a caller that swaps
// them builds a different key. From full card fields the text is at most 10+26+14+14 = 64 bytes,
// which fits the 70 of SLM55.
std::string customerSearchKey(const std::string& name, const std::string& vehicle,
                              const std::string& phone, const std::string& mobile) {
  return RemoveChar(RemoveChar(name + vehicle + phone + mobile, ' '), '-');
}

// A tag with a condition leaves out the rows that fail it, so moving through the table on SLM02
// skips cards without a vehicle number; CID12 and CID27 index numbers of six characters or more.
// SLM56 is both gated and held back: the gate is there so that deriveCustomer can ask whether it
// passed.
const TableDef& drmTable() {
  static const TableDef def{
      "DRM.DBF",
      {C("SLM01", 10), C("SLM02", 26), C("SLM03", 5),  C("SLM04", 10), C("SLM05", 10),
       C("SLM07", 10), C("SLM12", 14), C("SLM21", 7),  C("SLM22", 40), C("SLM23", 40),
       C("SLM27", 14), C("SLM39", 1),  C("SLM55", 70), C("SLM56", 70), C("SLM66", 70),
       M("SLM88"),     C("SLM99", 6),  C("DRD06", 12), C("DRD08", 12), C("DRM01", 40),
       C("DRM02", 40), N("DRM03", 4),  N("DRM04", 9),  C("DRM05", 14), C("SLM18", 34),
       C("SLM51", 10), C("SLM52", 10), C("SLM53", 10), C("CID12", 13), C("CID27", 13),
       C("SLM12N", 4), C("SLM27N", 4), L("SMS_NO")},
      100,
      {tag("SLM01"), tag("SLM02", "", "!Empty(SLM02)"), tag("SLM04", "", "!Empty(SLM04)"),
       tag("SLM05"), tag("SLM07"), tag("SLM21", "", "!Empty(SLM21)"),
       tag("DRM03", "", "", true), tag("DRM04", "", "", true),
       tag("DRM05", "", "!Empty(DRM05)"), tag("DRD06", "", "!Empty(DRD06)"),
       tag("DRD08", "", "!Empty(DRD08)"), tag("SLM99"), tag("SMS_NO"),
       tag("SLM03", "", "!Empty(SLM03)"), tag("CID27", "", "LEN(TRIM(CID27))>5"),
       tag("CID12", "", "LEN(TRIM(CID12))>5"), tag("SLM12N", "", "!Empty(SLM12N)"),
       tag("SLM27N", "", "!Empty(SLM27N)"), tag("TAG", "DELETED()")},
      1,
      OpenUse::Shared,
      {gatesOf('C', {"SLM56", "DRM05"}) + gatesOf('N', {"DRM03", "DRM04"}) +
           gatesOf('L', {"SMS_NO"}) +
           std::vector<FieldGate>{{"DRD06", 'C', {"DRD06", "DRD08"}},
                                  {"SLM18", 'C', {"SLM18", "SLM51", "SLM52", "SLM53"}}},
       {"SLM03", "SLM12", "SLM27", "SLM55", "SLM56", "SLM66", "SLM88", "SLM99", "DRM01", "DRM02",
        "CID12", "CID27", "SLM12N", "SLM27N"},
       deriveCustomer}};
  return def;
}

// SLM99 is held back from copying as in DRM, but there is no derive rule here to give it a value.
const TableDef& drsTable() {
  static const TableDef def{
      "DRS.DBF",
      {C("SLM01", 10), C("SLM02", 26), C("SLM04", 10), C("SLM05", 10), C("SLM07", 10),
       C("SLM12", 14), C("SLM21", 7),  C("SLM22", 40), C("SLM23", 40), C("SLM27", 14),
       C("SLM99", 6),  C("DRS01", 10), C("DRS02", 10), N("DRS03", 6),  N("DRS04", 6),
       N("DRS05", 6),  C("DRS06", 10), N("DRS07", 5),  N("DRS08", 8),  N("DRS09", 4),
       N("DRS10", 9),  C("DRH10", 10)},
      30,
      {tag("SLM01"), tag("SLM02"), tag("SLM04"), tag("SLM05"), tag("DRS01", "", "!Empty(DRS01)"),
       tag("DRS05", "", "", true), tag("DRS06"), tag("DRS07"), tag("DRS08"), tag("DRH10")},
      1,
      OpenUse::Shared,
      {{{"DRS09", 'N', {}}, {"DRS10", 'N', {}}, {"DRH10", 'C', {}}}, {"SLM99"}, {}}};
  return def;
}

}  // namespace data

using namespace data;

DATA_TABLE_PROCEDURES_OVER(DRM, drmTable)
DATA_TABLE_PROCEDURES_OVER(DRS, drsTable)
