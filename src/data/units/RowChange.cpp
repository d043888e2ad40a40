// Applying one row's edit to a locked row buffer.
#include "data/units/RowChange.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace data {

namespace {

// Strips spaces only, not tabs or zero bytes. An all-blank field gives an empty view, so it equals
// an expected "". For "  42 ", first is 2 and the last non-blank is 3, so two characters remain.
// The result points into `s` and must not outlive it.
std::string_view trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

xb::Status changedByOthers(const xb::Table& t) {
  return xb::Status::error(
      xb::StatusCode::InvalidArgument,
      QStringLiteral("다른 사용자가 변경한 자료입니다. 자료를 다시 읽은 뒤 작업하십시오. (%1)")
          .arg(cp949::toQString(t.path().filename().string())));
}

}  // namespace

// Copies both views into the item, so the caller's buffers may go once the setter returns.
RowChange& RowChange::push(Op op, std::string_view field, std::string_view text, int64_t number) {
  ops_.push_back({op, std::string(field), std::string(text), number});
  return *this;
}

RowChange& RowChange::setText(std::string_view f, std::string_view v) {
  return push(Op::Text, f, v, 0);
}
RowChange& RowChange::setInt(std::string_view f, int64_t v) { return push(Op::Int, f, {}, v); }
// The flag travels as 1 or 0 in `number`; applyValues() turns it back with `!= 0`.
RowChange& RowChange::setBool(std::string_view f, bool v) { return push(Op::Bool, f, {}, v); }
RowChange& RowChange::setMemo(std::string_view f, std::string_view v) {
  return push(Op::Memo, f, v, 0);
}
RowChange& RowChange::add(std::string_view f, int64_t d) { return push(Op::Add, f, {}, d); }
RowChange& RowChange::expectText(std::string_view f, std::string_view v) {
  return push(Op::ExpectText, f, v, 0);
}
RowChange& RowChange::expectInt(std::string_view f, int64_t v) {
  return push(Op::ExpectInt, f, {}, v);
}

// Looks at guards alone and stops at the first mismatch. The unit runs it before applyValues(), so
// a guard listed after a setter of the same field still sees the stored value.
xb::Status RowChange::checkGuards(const xb::Table& t) const {
  for (const Item& i : ops_) {
    if (i.op == Op::ExpectText && trimmed(t.getString(i.field)) != trimmed(i.text)) {
      return changedByOthers(t);
    }
    if (i.op == Op::ExpectInt && t.getInt(i.field) != i.number) return changedByOthers(t);
  }
  return xb::Status::ok();
}

xb::Status RowChange::applyValues(xb::Table& t) const {
  for (const Item& i : ops_) {
    // Starts out ok, so the guard cases below, which leave it alone, pass the check after the
    // switch.
    xb::Status s;
    switch (i.op) {
      case Op::Text:
        s = t.setString(i.field, i.text);
        break;
      case Op::Int:
        s = t.setInt(i.field, i.number);
        break;
      case Op::Bool:
        s = t.setBool(i.field, i.number != 0);
        break;
      case Op::Memo:
        s = t.setMemo(i.field, i.text);
        break;
      case Op::Add: {
        int64_t sum = 0;
        // Plain signed addition past the int64_t range is undefined: INT64_MAX plus 1 is caught
        // here, before the field is set.
        if (__builtin_add_overflow(t.getInt(i.field), i.number, &sum)) {
          return xb::Status::error(xb::StatusCode::InvalidArgument,
                                   QStringLiteral("합계가 너무 커서 저장할 수 없습니다: %1")
                                       .arg(QString::fromLatin1(i.field.c_str())));
        }
        s = t.setInt(i.field, sum);
        break;
      }
      case Op::ExpectText:
      case Op::ExpectInt:
        break;
    }
    if (!s) return s;
  }
  return xb::Status::ok();
}

}  // namespace data
