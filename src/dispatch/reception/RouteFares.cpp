// The route fares window's rules.
#include "dispatch/reception/RouteFares.h"

#include <charconv>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

struct NumberField {
  const char* name;
  int64_t limit;
  const char* tooLarge;  // told for a value outside 0 .. limit
};
const NumberField kNumberFields[] = {
    {"DRC03", 999, "거리(Km)는 0 ~ 999 까지 입력할 수 있습니다.\r저장하지 않았습니다."},
    {"DRC04", 999, "시간(분)은 0 ~ 999 까지 입력할 수 있습니다.\r저장하지 않았습니다."},
    {"DRC05", 999999, "요금(원)은 0 ~ 999,999 까지 입력할 수 있습니다.\r저장하지 않았습니다."}};

const NumberField* numberField(std::string_view field) {
  for (const NumberField& f : kNumberFields)
    if (field == f.name) return &f;
  return nullptr;
}

bool readNumber(std::string_view text, int64_t* value) {
  const std::string digits = TrimStr(RemoveChar(text, ','));
  if (digits.empty()) {
    *value = 0;
    return true;
  }
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, *value);
  return error == std::errc() && stop == end;
}

}  // namespace

xb::Status setRouteCell(xb::Table& drc, uint32_t recNo, std::string_view field,
                        std::string_view value) {
  int64_t number = 0;
  const NumberField* numeric = numberField(field);
  if (numeric && !readNumber(value, &number))
    return xb::Status::error(xb::StatusCode::InvalidArgument, QStringLiteral("숫자로 입력하세요."));
  if (numeric && (number < 0 || number > numeric->limit))
    return xb::Status::error(xb::StatusCode::InvalidArgument, QString::fromUtf8(numeric->tooLarge));
  if (xb::Status s = drc.goTo(recNo); !s.isOk()) return s;
  xb::RowEdit edit(drc);
  if (!edit.ok()) return edit.status();
  xb::Status s = numeric ? drc.setInt(field, number) : drc.setString(field, TrimStr(value));
  if (!s.isOk()) return s;
  return edit.commit();
}

std::string routeDeleteQuestion(const xb::Table& drc) {
  return TrimStr(drc.getString("DRC12")) + "   -->   " + TrimStr(drc.getString("DRC22")) + "\r\r" +
         cp949::fromUtf8Lossy("확실히 삭제하겠습니까?");
}

xb::Status deleteRoute(xb::Table& drc, uint32_t recNo) {
  if (xb::Status s = drc.goTo(recNo); !s.isOk()) return s;
  xb::RowEdit edit(drc);
  if (!edit.ok()) return edit.status();
  if (xb::Status s = drc.deleteRecord(); !s.isOk()) return s;
  return edit.commit();
}

std::string routePositionLabel(xb::Table& drc, bool tagOrder) {
  const uint32_t position = tagOrder ? drc.keyPosition() : drc.recNo();
  const std::string mask = "999,999";
  return TrimStr(MaskFormat(std::to_string(position), mask) + " / " +
                 MaskFormat(std::to_string(drc.keyCount()), mask));
}
