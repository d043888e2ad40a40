// Derived keys and the row values of a customer save.
#include "customers/card/CustomerKeys.h"

#include "common/xModuleText.h"
#include "customers/ChangeFields.h"
#include "data/tables/CustomerTables.h"
#include "platform/CodePage.h"

namespace {

// Turns one typed card into the row changes of a save. customerChange gives DRM the typed fields
// and the search keys from deriveKeys; statsChange gives DRS the customer block with referrer and
// counters. Both take the block from setBlock, so the copies in the two tables agree when built
// from the same entry. Nothing is written here: the caller applies the changes.
std::string withoutBlanks(const std::string& text) { return RemoveChar(text, ' '); }
std::string lastFourWhen(const std::string& digits, size_t atLeast) {
  // "01012345678" gives "5678"; "123" gives an empty key, not a short one.
  return digits.size() >= atLeast ? RightStr(digits, 4) : std::string();
}
std::string wholeWhenLong(const std::string& digits) {
  // Seven digits are kept whole, six give an empty key.
  return digits.size() > 6 ? digits : std::string();
}
std::string leftTrimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Trailing blanks stay. A text of blanks only has no first character to cut from and becomes
  // empty.
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The customer-block fields DRM and DRS share, as typed.
void setBlock(data::RowChange& c, const CustomerEntry& e, bool withNumber) {
  // Left out for an existing row, whose number moves only by renumbering, together with its trips.
  if (withNumber) c.setText("SLM05", e.number);
  // Names and values pair up by position; a field added to one list needs its value at the same
  // place in the other.
  setTexts(
      c, {"SLM01", "SLM02", "SLM04", "SLM07", "SLM12", "SLM21", "SLM22", "SLM23", "SLM27"},
      {e.name, e.vehicle, e.klass, e.regDate, e.mobile, e.postcode, e.addr1, e.addr2, e.phone});
}

}  // namespace

CustomerKeys deriveKeys(const CustomerEntry& e) {
  CustomerKeys k;
  const std::string mobile = DigitsOnly(e.mobile);
  const std::string phone = DigitsOnly(e.phone);
  // Unlike the telephone keys this one has no minimum: "12가3456" gives "3456", and fewer digits
  // are used as they are.
  k.slm03 = RightStr(DigitsOnly(e.vehicle), 4);
  k.cid12 = wholeWhenLong(mobile);
  k.slm12n = lastFourWhen(mobile, 4);
  k.cid27 = wholeWhenLong(phone);
  k.slm27n = lastFourWhen(phone, 4);
  // Two blank parts still give "@", which SplitMailAddress reads back as two empty parts.
  k.slm18 = TrimStr(e.mailUser) + "@" + leftTrimmed(e.mailSite);
  k.slm55 = data::customerSearchKey(e.name, e.vehicle, e.phone, e.mobile);
  // The notes are joined without a separator: "ab c" and "d" give "abcd".
  k.slm56 = withoutBlanks(e.originNote + e.destNote);
  k.slm66 = cp949::upperAscii(withoutBlanks(e.addr1 + e.addr2));
  return k;
}

data::RowChange customerChange(const CustomerEntry& e, bool withNumber) {
  const CustomerKeys k = deriveKeys(e);
  data::RowChange c;
  setBlock(c, e, withNumber);
  // The left-trimmed texts go into the row, while the keys come from the entry as typed.
  setTexts(c, {"SLM51", "SLM52", "SLM53", "DRD06", "DRD08", "DRM01", "DRM02", "DRM05"},
           {e.anniv1, e.anniv2, e.anniv3, leftTrimmed(e.origin), leftTrimmed(e.dest),
            leftTrimmed(e.originNote), leftTrimmed(e.destNote), leftTrimmed(e.member)});
  c.setMemo("SLM88", e.memo);
  setTexts(
      c,
      {"SLM03", "CID12", "SLM12N", "CID27", "SLM27N", "SLM18", "SLM39", "SLM55", "SLM56", "SLM66"},
      {k.slm03, k.cid12, k.slm12n, k.cid27, k.slm27n, k.slm18, "2", k.slm55, k.slm56, k.slm66});
  return c;
}

data::RowChange statsChange(const CustomerEntry& e, const CustomerStats& s, bool withNumber) {
  data::RowChange c;
  setBlock(c, e, withNumber);
  setTexts(c, {"DRS01", "DRS02", "DRS06"}, {s.referrerNo, s.referrerName, s.lastTrip});
  setInts(c, {"DRS03", "DRS04", "DRS05", "DRS07", "DRS08"},
          {s.points, s.referrals, s.total, s.trips, s.amount});
  return c;
}
