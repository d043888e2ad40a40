// Derived keys and the row values of a customer save.
#include "customers/CustomerKeys.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"

namespace {

// Turns a typed customer entry into the row changes of a save. deriveKeys computes the search keys
// from the entry, customerChange writes them after the shared block, and statsChange writes the
// same block followed by the statistics. Both hand withNumber to setBlock, which alone decides
// whether the customer number is part of the row.
std::string withoutBlanks(const std::string& text) { return RemoveChar(text, ' '); }
// With atLeast 4, "01012345678" gives "5678" while "123" gives an empty string, so a fragment does
// not become a key.
std::string lastFourWhen(const std::string& digits, size_t atLeast) {
  return digits.size() >= atLeast ? RightStr(digits, 4) : std::string();
}
// Needs seven digits or more: "1234567" is kept whole, "123456" gives an empty string.
std::string wholeWhenLong(const std::string& digits) {
  return digits.size() > 6 ? digits : std::string();
}
// Only leading blanks go, trailing ones stay; text of blanks alone becomes empty.
std::string leftTrimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The customer-block fields DRM and DRS share, as typed.
void setBlock(data::RowChange& c, const CustomerEntry& e, bool withNumber) {
  if (withNumber) c.setText("SLM05", e.number);
  c.setText("SLM01", e.name)
      .setText("SLM02", e.vehicle)
      .setText("SLM04", e.klass)
      .setText("SLM07", e.regDate)
      .setText("SLM12", e.mobile)
      .setText("SLM21", e.postcode)
      .setText("SLM22", e.addr1)
      .setText("SLM23", e.addr2)
      .setText("SLM27", e.phone);
}

}  // namespace

CustomerKeys deriveKeys(const CustomerEntry& e) {
  CustomerKeys k;
  const std::string mobile = DigitsOnly(e.mobile);
  const std::string phone = DigitsOnly(e.phone);
  k.slm03 = RightStr(DigitsOnly(e.vehicle), 4);
  k.cid12 = wholeWhenLong(mobile);
  k.slm12n = lastFourWhen(mobile, 4);
  k.cid27 = wholeWhenLong(phone);
  k.slm27n = lastFourWhen(phone, 4);
  // The "@" is written even when both parts are empty, so an entry without mail has "@" here.
  k.slm18 = TrimStr(e.mailUser) + "@" + leftTrimmed(e.mailSite);
  // The four texts run together in this order without blanks or hyphens: "Kim", "12 34", "02-555"
  // and "010-1" give "Kim1234025550101".
  k.slm55 = RemoveChar(withoutBlanks(e.name + e.vehicle + e.phone + e.mobile), '-');
  k.slm56 = withoutBlanks(e.originNote + e.destNote);
  k.slm66 = cp949::upperAscii(withoutBlanks(e.addr1 + e.addr2));
  return k;
}

data::RowChange customerChange(const CustomerEntry& e, bool withNumber) {
  const CustomerKeys k = deriveKeys(e);
  data::RowChange c;
  setBlock(c, e, withNumber);
  c.setText("SLM51", e.anniv1)
      .setText("SLM52", e.anniv2)
      .setText("SLM53", e.anniv3)
      .setText("DRD06", leftTrimmed(e.origin))
      .setText("DRD08", leftTrimmed(e.dest))
      .setText("DRM01", leftTrimmed(e.originNote))
      .setText("DRM02", leftTrimmed(e.destNote))
      .setText("DRM05", leftTrimmed(e.member))
      .setMemo("SLM88", e.memo)
      .setText("SLM03", k.slm03)
      .setText("CID12", k.cid12)
      .setText("SLM12N", k.slm12n)
      .setText("CID27", k.cid27)
      .setText("SLM27N", k.slm27n)
      .setText("SLM18", k.slm18)
      .setText("SLM39", "2")
      .setText("SLM55", k.slm55)
      .setText("SLM56", k.slm56)
      .setText("SLM66", k.slm66);
  return c;
}

data::RowChange statsChange(const CustomerEntry& e, const CustomerStats& s, bool withNumber) {
  data::RowChange c;
  setBlock(c, e, withNumber);
  c.setText("DRS01", s.referrerNo)
      .setText("DRS02", s.referrerName)
      .setInt("DRS03", s.points)
      .setInt("DRS04", s.referrals)
      .setInt("DRS05", s.total)
      .setText("DRS06", s.lastTrip)
      .setInt("DRS07", s.trips)
      .setInt("DRS08", s.amount);
  return c;
}
