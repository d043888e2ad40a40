// Derived keys and the row values of a shop save.
#include "customers/shops/ShopKeys.h"

#include "common/xModuleText.h"
#include "platform/table/Table.h"

namespace {

// Derives the stored search keys from a shop entry and gathers them with the plain fields into one
// row change. The phone list ties each number to its text field and its two key fields, and the
// change runs through that list, so a telephone missing here gets no keys. The mail choice is
// worked out first and also decides which postcode is stored. Nothing here touches a table; the
// caller applies the change.
constexpr ShopPhone kShopPhoneKeys[] = {
    {&ShopEntry::mobile, "SLM12", "CID12", "SLM12N"},
    {&ShopEntry::pager, "SLM13", "CID13", "SLM13N"},
    {&ShopEntry::branchTel1, "SLM27", "CID27", "SLM27N"},
    {&ShopEntry::branchTel2, "SLM27B", "CID27B", "SLM27BN"},
    {&ShopEntry::branchTel3, "SLM27C", "CID27C", "SLM27CN"},
    {&ShopEntry::headTel1, "SLM34", "CID34", "SLM34N"},
    {&ShopEntry::headTel2, "SLM34B", "CID34B", "SLM34BN"},
    {&ShopEntry::headTel3, "SLM34C", "CID34C", "SLM34CN"},
};

}  // namespace

std::span<const ShopPhone> shopPhones() { return kShopPhoneKeys; }

PhoneKey phoneKey(const std::string& telephone) {
  const std::string d = DigitsOnly(telephone);
  PhoneKey k;
  // The two limits differ: "123-4567" gives "1234567" and "4567", "123-456" gives no digits key
  // but "3456", and a lone area code such as "02" gives neither.
  if (d.size() > 6) k.digits = d;
  if (d.size() >= 4) k.lastFour = RightStr(d, 4);
  return k;
}

std::string labelChoice(const ShopEntry& e) {
  if (e.mailBranch && e.mailHead) return "3";
  if (e.mailBranch) return "1";
  if (e.mailHead) return "2";
  return "0";
}

std::string labelPostcode(const ShopEntry& e) {
  // Choices "0", "2" and "3" all take the head-office postcode, so with both boxes ticked the
  // branch one is not used.
  return labelChoice(e) == "1" ? e.branchZip : e.headZip;
}

std::string addressKey(const ShopEntry& e) {
  return RemoveChar(e.branchLine1 + e.branchLine2 + e.headLine1 + e.headLine2, ' ');
}

std::string rememberedAreaCode(const ShopEntry& e) {
  for (const std::string* tel :
       {&e.branchTel1, &e.branchTel2, &e.branchTel3, &e.headTel1, &e.headTel2, &e.headTel3}) {
    const std::string first = tel->substr(0, 3);
    // This compares text, not numbers: "031" and "02-" pass, while an empty or blank start sorts
    // below "00" and the next telephone is tried.
    if (first >= "00") return first;
  }
  return {};
}

data::RowChange shopChange(const ShopEntry& e, bool withNumber) {
  data::RowChange c;
  for (const ShopField& f : shopTextFields()) {
    // An existing row keeps its number, because a change of number must also carry the rows of
    // other tables, as renumberShop() does.
    if (std::string_view(f.field) == "SLM05" && !withNumber) continue;
    c.setText(f.field, e.*f.member);
  }
  for (const ShopNumberField& f : shopNumberFields()) c.setInt(f.field, e.*f.member);
  c.setText("SLM17", labelPostcode(e))
      .setText("SLM39", labelChoice(e))
      .setText("SLM66", addressKey(e))
      .setMemo("SLM88", e.memo);
  for (const ShopPhone& p : shopPhones()) {
    const PhoneKey k = phoneKey(e.*p.member);
    c.setText(p.digitsKey, k.digits).setText(p.lastFourKey, k.lastFour);
  }
  c.setText("SLM54", e.byRate ? "1" : "2");
  return c;
}

std::string wholeKeyAny(std::initializer_list<const char*> fields, const std::string& value) {
  const std::string literal = xb::quoteLiteral(value + " ");
  std::string condition;
  // Two fields give "(A=... .or. B=...)"; an empty list would give "()", so pass at least one.
  for (const char* field : fields) {
    if (!condition.empty()) condition += " .or. ";
    condition += std::string(field) + "=" + literal;
  }
  return "(" + condition + ")";
}

std::string shopLedgerKey(const std::string& storedNumber) {
  // Trimming before padding makes "123" and its stored form give the same key, 11 characters long
  // with the "C".
  return PadLeft(TrimStr(storedNumber), 10, ' ') + "C";
}
