// The partner-shop quick search's items.
#include "customers/shops/ShopSearch.h"

#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "customers/shops/ShopKeys.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// A search either seeks a shop number in the index or sets a filter on the cursor and counts what
// passes it. The count decides the result: none gives a message, one is returned as the chosen
// shop, and several leave the filter on for the grid. The filter texts are built separately from
// the run, and each ends with this condition so that deleted rows stay out.
constexpr const char* kLiveShops = " .and. !Deleted()";

ShopSearchResult shopChosen(const xb::Table& slc) {
  ShopSearchResult r;
  r.kind = ShopSearchResult::Chosen;
  r.count = 1;
  r.recNo = slc.recNo();
  r.number = slc.getString("SLM05");
  r.name = slc.getString("SLM01");
  return r;
}

// Kind, count and record number keep their defaults, so the result is Told with no shop in it.
ShopSearchResult shopTold(const char* label) {
  ShopSearchResult r;
  r.label = QString::fromUtf8(label);
  return r;
}

}  // namespace

std::string shopSearchFilter(ShopSearchItem item, const std::string& typed) {
  const std::string text = TrimStr(typed);
  if (text.empty()) return {};
  if (item == ShopSearchItem::Names) {
    const std::string d = DigitsOnly(text);
    // Six digits or more are taken as a telephone number, so "02-123-4567" is looked up as
    // "021234567". Exactly four go to the N keys below; other lengths, such as three or five, are
    // searched as names.
    if (d.size() >= 6)
      return wholeKeyAny(
                 {"CID12", "CID13", "CID27", "CID34", "CID27B", "CID34B", "CID27C", "CID34C"}, d) +
             kLiveShops;
    if (d.size() == 4)
      return wholeKeyAny({"SLM12N", "SLM13N", "SLM27N", "SLM34N", "SLM27BN", "SLM34BN", "SLM27CN",
                          "SLM34CN"},
                         d) +
             kLiveShops;
    // `$` is true when the left text occurs inside the right one, so part of a shop name is
    // enough. The outer brackets matter: .and. binds tighter than .or., and without them the
    // deleted-row test would cover only the last comparison.
    const std::string q = xb::quoteLiteral(text);
    return "((SLM01 = " + q + " .or. " + q + " $ SLM01) .or. SLC08 = " + q + " .or. SLC18 = " + q +
           ")" + kLiveShops;
  }
  if (item == ShopSearchItem::Address) {
    // The stored key keeps the letters as typed: compare both sides
    // upper-cased, so "sk빌딩" is found by "SK 빌딩" and by "sk빌딩".
    return xb::quoteLiteral(cp949::upperAscii(RemoveChar(text, ' '))) + " $ UPPER(SLM66)" +
           kLiveShops;
  }
  return {};
}

xb::Status runShopSearch(xb::Table& slc, ShopSearchItem item, const std::string& typed,
                         ShopSearchResult* result) {
  // An earlier List result leaves its filter on the cursor, which would otherwise narrow this
  // search.
  if (xb::Status s = slc.setFilter(""); !s) return s;
  const std::string text = TrimStr(typed);
  if (text.empty()) {
    *result = shopTold("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요");
    return xb::Status::ok();
  }
  if (item == ShopSearchItem::Number) {
    const int order = slc.order();
    // Numbers are compared right-aligned in ten characters: "123" becomes seven blanks followed by
    // "123".
    const std::string key = PadLeft(text, 10, ' ');
    const uint32_t recNo = SeekRecNo(slc, "SLM05", key, true);
    slc.setOrder(order);
    if (recNo != 0 && slc.getString("SLM05") == key && !slc.deleted())
      *result = shopChosen(slc);
    else
      *result = shopTold("관리번호가 없습니다. 찾을 자료를 다시 입력하세요");
    return xb::Status::ok();
  }
  slc.setOrder(0);
  if (xb::Status s = slc.setFilter(shopSearchFilter(item, text)); !s) return s;
  const uint32_t count = RecordCount(slc, true);
  // shopChosen reads the cursor's row, so the cursor must first stand on the single match.
  xb::Status s = slc.goTop();
  if (s && count == 1) *result = shopChosen(slc);
  if (s && count == 0) *result = shopTold("해당자료가 없습니다. 찾을 자료를 다시 입력하세요");
  // The chosen row is already copied into the result, so clearing the filter loses nothing. On an
  // error the result is left untouched.
  if (!s || count <= 1) {
    (void)slc.setFilter("");
    return s;
  }
  result->kind = ShopSearchResult::List;
  result->count = count;
  result->label = QStringLiteral("해당자료가 %1개 존재합니다.").arg(count);
  return xb::Status::ok();
}
