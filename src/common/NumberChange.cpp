// The number-change decisions; see NumberChange.h.
#include "common/NumberChange.h"

#include "common/xModuleText.h"
#include "platform/table/Table.h"

// Judges a typed number and words its refusal. checkNewNumber trims and pads the text and calls
// numberInUse only once the length has passed, so blank or overlong input leaves the table's
// current row alone. The verdict then picks the text in newNumberMessage.
QString newNumberMessage(NewNumberVerdict verdict) {
  switch (verdict) {
    case NewNumberVerdict::Blank:
      return QStringLiteral("변경후 고유번호가 공백이므로 작업이 불가능합니다.");
    case NewNumberVerdict::TooLong:
      return QStringLiteral("변경후 고유번호는 10자리를 넘을 수 없으므로 작업이 불가능합니다.");
    case NewNumberVerdict::Taken:
      return QStringLiteral("변경후 고유번호가 이미 존재하므로 작업이 불가능합니다.");
    case NewNumberVerdict::Free:
      break;
  }
  return {};
}

bool numberInUse(xb::Table& table, std::string_view keyTag, std::string_view number) {
  const int order = table.order();
  // A copy, so that clearing the filter below cannot touch the text put back at the end.
  const std::string filter = table.filter();
  table.setOrder(keyTag);
  if (!filter.empty()) (void)table.setFilter("");
  const bool taken =
      table.seek(number, false).isOk() && table.found() && !table.eof() && !table.deleted();
  if (!filter.empty()) (void)table.setFilter(filter);  // it was accepted before
  table.setOrder(order);
  return taken;
}

NewNumberCheck checkNewNumber(xb::Table& table, std::string_view keyTag, std::string_view typed) {
  const std::string trimmed = TrimStr(typed);
  // Padded first, since the key is sought as stored: "123" becomes seven blanks and "123".
  NewNumberCheck check{NewNumberVerdict::Free, PadLeft(trimmed, kNumberKeyWidth, ' ')};
  if (trimmed.empty())
    check.verdict = NewNumberVerdict::Blank;
  else if (trimmed.size() > size_t(kNumberKeyWidth))
    check.verdict = NewNumberVerdict::TooLong;
  else if (numberInUse(table, keyTag, check.number))
    check.verdict = NewNumberVerdict::Taken;
  return check;
}
