// The reception search's filter and its run on a reception cursor.
#include "dispatch/reception/ReceptionSearch.h"

#include "common/xModuleText.h"
#include "dispatch/CursorSearch.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// "lit $ a .or. lit $ b": the text anywhere in either field.
std::string containedIn(const std::string& literal, const char* field, const char* detail) {
  // The $ operator is true when its left operand occurs in its right one, so the literal stands on
  // the left. The outer brackets keep the .or. together when receptionSearchFilter joins this with
  // .and., which binds tighter.
  return "(" + literal + " $ " + field + " .or. " + literal + " $ " + detail + ")";
}

std::string condition(ReceptionSearchItem item, const std::string& text) {
  const std::string literal = xb::quoteLiteral(text);
  switch (item) {
    case ReceptionSearchItem::Telephone:
      // The plain text is passed, not the quoted literal, as telephoneCondition builds its own
      // comparison.
      return telephoneCondition(text);
    case ReceptionSearchItem::Name:
      return "DRD02 = " + literal;
    case ReceptionSearchItem::Departure:
      return containedIn(literal, "DRD06", "DRM01");
    case ReceptionSearchItem::Destination:
      return containedIn(literal, "DRD08", "DRM02");
    case ReceptionSearchItem::Driver:
      return "DRD10 = " + literal;
    case ReceptionSearchItem::ShopName:
      return literal + " $ DRD13";
  }
  return {};
}

ReceptionSearchResult told(ReceptionSearchResult::Kind kind, uint32_t count, const char* utf8) {
  return {kind, count, cp949::fromUtf8Lossy(utf8), xb::Status::ok()};
}

}  // namespace

std::optional<std::string> receptionSearchFilter(const ReceptionQuery& query) {
  const std::string text = TrimStr(query.text);
  // nullopt, not an empty filter, lets searchWithFilter tell a blank question from one without
  // matches.
  if (text.empty()) return std::nullopt;
  return "!Deleted() .and. " + periodCondition("DRD04", query.from, query.to) + " .and. " +
         condition(query.item, text);
}

ReceptionSearchResult searchReceptions(xb::Table& receptions, const ReceptionQuery& query) {
  return searchWithFilter(receptions, receptionSearchFilter(query));
}

ReceptionSearchResult searchWithFilter(xb::Table& receptions,
                                       const std::optional<std::string>& filter) {
  receptions.setOrder(0);
  // An earlier search is removed before the new filter is examined, so a blank text does not leave
  // the previous matches in force.
  clearCursorSearch(receptions);
  if (!filter)
    return told(ReceptionSearchResult::Blank, 0, "찾을 자료가 공백입니다. 다시 입력하세요");
  uint32_t count = 0;
  // A refusal has to be tested before the count, which says nothing when the engine refused the
  // filter and could read as no match.
  if (xb::Status status = narrowCursor(receptions, *filter, &count); !status)
    return {ReceptionSearchResult::Refused, 0, {}, status};
  if (count == 0)
    return told(ReceptionSearchResult::None, 0, "해당자료가 없습니다. 찾을 자료를 다시 입력하세요");
  if (count == 1) return {ReceptionSearchResult::One, 1, {}, xb::Status::ok()};
  return {ReceptionSearchResult::Several, count,
          cp949::fromUtf8Lossy("해당자료가 " + std::to_string(count) + "개 존재합니다."),
          xb::Status::ok()};
}
