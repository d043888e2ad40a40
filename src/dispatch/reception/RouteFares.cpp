// The route fares window's rules.
#include "dispatch/reception/RouteFares.h"

#include <charconv>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

// Checks and writes the changes to a route row, and words the delete question and the position
// label. One table of rules drives both the check and the choice between a number and a text when
// a cell is stored. Posting runs the check over the whole set of cells first, then places the
// cursor, opens a row edit, sets the cells and commits. Deleting follows the same path of cursor,
// edit and commit. The functions share the table's cursor, so the question and the label speak of
// the record it stands on.
struct CellRule {
  const char* name;
  bool numeric;
  int64_t limit;       // the largest number, or the text's width in bytes
  const char* refusal;  // told for a value past the limit
};
const CellRule kCellRules[] = {
    {"DRC12", false, 12, "출발지명은 12자리(한글 6자)까지 입력할 수 있습니다."},
    {"DRC22", false, 12, "도착지명은 12자리(한글 6자)까지 입력할 수 있습니다."},
    {"DRC06", false, 4, "구분은 4자리(한글 2자)까지 입력할 수 있습니다."},
    {"DRC03", true, 999, "거리(Km)는 0 ~ 999 까지 입력할 수 있습니다."},
    {"DRC04", true, 999, "시간(분)은 0 ~ 999 까지 입력할 수 있습니다."},
    {"DRC05", true, 999999, "요금(원)은 0 ~ 999,999 까지 입력할 수 있습니다."}};

// Null for a field without a rule, which checkRouteCell() reports as a cell that cannot be
// changed.
const CellRule* ruleOf(std::string_view field) {
  for (const CellRule& r : kCellRules)
    if (field == r.name) return &r;
  return nullptr;
}

// Commas are dropped and a blank text counts as 0: "12,000" reads as 12000. Signs are left to the
// caller's range check, so "-5" reads well here and is refused there.
bool readNumber(std::string_view text, int64_t* value) {
  const std::string digits = TrimStr(RemoveChar(text, ','));
  if (digits.empty()) {
    *value = 0;
    return true;
  }
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, *value);
  // Both tests are needed: a number too large for int64_t sets the error, while "12a" parses as 12
  // and shows only by stopping before the end.
  return error == std::errc() && stop == end;
}

xb::Status refusal(const char* text) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, QString::fromUtf8(text));
}

// Relies on checkRouteCell() having passed the cell: the rule is used without a null test, and a
// number that did not read would be stored as text.
xb::Status setCell(xb::Table& drc, const RouteCell& cell) {
  int64_t number = 0;
  if (ruleOf(cell.field)->numeric && readNumber(cell.text, &number))
    return drc.setInt(cell.field, number);
  return drc.setString(cell.field, TrimStr(cell.text));
}

}  // namespace

xb::Status checkRouteCell(std::string_view field, std::string_view text) {
  const CellRule* rule = ruleOf(field);
  if (!rule) return refusal("이 칸은 고칠 수 없습니다.");
  if (!rule->numeric) {
    // Counts bytes after trimming. A Hangul syllable takes two bytes in CP949, so six of them fill
    // the 12 of a place name.
    return int64_t(TrimStr(text).size()) > rule->limit ? refusal(rule->refusal) : xb::Status();
  }
  int64_t number = 0;
  if (!readNumber(text, &number)) return refusal("숫자로 입력하세요.");
  return number < 0 || number > rule->limit ? refusal(rule->refusal) : xb::Status();
}

xb::Status postRouteRow(xb::Table& drc, uint32_t recNo, const std::vector<RouteCell>& cells,
                        std::string* refusedField) {
  // A separate pass before the edit opens, so that a bad third cell cannot leave the first two
  // already set.
  for (const RouteCell& cell : cells) {
    if (xb::Status s = checkRouteCell(cell.field, cell.text); !s.isOk()) {
      if (refusedField) *refusedField = cell.field;
      return s;
    }
  }
  if (recNo != 0) {
    // The row edit takes the record the cursor stands on, so the cursor has to be placed first.
    if (xb::Status s = drc.goTo(recNo); !s.isOk()) return s;
  }
  xb::RowEdit edit = recNo == 0 ? xb::RowEdit::append(drc) : xb::RowEdit(drc);
  if (!edit.ok()) return edit.status();
  for (const RouteCell& cell : cells) {
    if (xb::Status s = setCell(drc, cell); !s.isOk()) return s;
  }
  return edit.commit();
}

std::string routeDeleteQuestion(const xb::Table& drc) {
  // The fields are CP949 already; the literal is converted to match before they are joined.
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
  // The count after the slash is the key count in both cases; the order changes just the first
  // number.
  const uint32_t position = tagOrder ? drc.keyPosition() : drc.recNo();
  const std::string mask = "999,999";
  return TrimStr(MaskFormat(std::to_string(position), mask) + " / " +
                 MaskFormat(std::to_string(drc.keyCount()), mask));
}
