// The xBase expression language of index keys, tag conditions and filters:
// one parser and evaluator, compiled once against a table layout and
// evaluated on raw record bytes.
//
// Grammar (names and keywords in any case, spaces optional around operators):
//   or     := and { (".OR." | "OR") and }
//   and    := not { (".AND." | "AND") not }
//   not    := (".NOT." | "!" | "NOT") not | cmp
//   cmp    := sum [ ("=" | "==" | "<>" | "#" | "!=" | "<" | "<=" | ">" | ">=" | "$") sum ]
//   sum    := unary { ("+" | "-") unary }
//   unary  := "-" unary | primary
//   primary:= field | number | 'text' | "text" | .T. | .F. | TRUE | FALSE
//           | func "(" [args] ")" | "(" or ")"
//   func   := DELETED EMPTY LEN TRIM RTRIM LTRIM ALLTRIM LEFT RIGHT SUBSTR STR
//             VAL DESCEND UPPER
// The bare words AND OR NOT TRUE FALSE name a field when the layout has one
// of that name.
// Comparison rules of this system (texts compare as CP949 bytes):
//   a = b   true when a begins with b: b is compared over its own length, so
//           a trailing blank in b ends the match at the end of a's value
//           ("0212345678 " matches "0212345678   " but not "02123456789").
//           A left side shorter than b is padded with blanks, so a literal
//           on the left matches the whole other side. Numbers and logicals
//           compare by value.
//   a == b  texts equal once trailing blanks are ignored.
//   <> # != the negation of "=".
//   < <= > >= the order of "=" extended: a is cut to (or padded to) b's
//           length, then the bytes decide; numbers by value, .F. < .T.
//   a $ b   a occurs in b, starting on a character boundary of b ("" always).
// Text "+" concatenates, text "-" concatenates moving a's trailing blanks to
// the end. DESCEND of a text inverts every byte; of a number negates it.
// LEFT, RIGHT and SUBSTR count bytes (SUBSTR's start too); a cut never ends
// inside a double-byte character, nor does RIGHT's begin inside one. STR(n)
// is 10 wide without decimals; a number too wide for its width gives
// asterisks. Counts, widths and decimals must be number constants. N fields
// read blank as 0; L fields are true for T, t, Y, y; M fields read as empty.
// Nesting deeper than a fixed limit is refused, never evaluated.
//
// Threading: evaluation reuses buffers held by the compiled expression (no
// heap allocation per row), so one Expression is evaluated by one thread at
// a time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Schema.h"
#include "platform/table/Status.h"

namespace xb {

namespace expr {
class Node;
}

enum class ValueType { Text, Number, Logical };

struct Value {
  ValueType type = ValueType::Logical;
  std::string text;  // Text: CP949 bytes
  double number = 0;
  bool logical = false;
};

// A text field's bytes in a raw record (the delete flag counted).
struct FieldSpan {
  int offset = 0;
  int width = 0;
};

// The rows whose text field `field` holds a value from `low` on and, over
// the length of `high`, up to `high`: the order of ">=" and "<=" (an empty
// bound does not bound). With low == high, the rows beginning with that
// text. Bounds are at most the field's width.
struct KeyRange {
  FieldSpan field;
  std::string low, high;
};
using RangeFindable = std::function<bool(const KeyRange&)>;

class Expression {
 public:
  Expression();
  ~Expression();
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;

  // Compiles `source` against `layout`. A syntax error, an unknown field or
  // function, or mismatched operand types fail with BadExpression and a
  // message naming the expression; *out is then left empty.
  static Status compile(std::string_view source, const Layout& layout, Expression* out);

  bool isEmpty() const;
  ValueType type() const;
  // Width in bytes of a Text result (fixed for keys: fields, LEFT, STR,
  // concatenations); 8 for Number keys; 1 for Logical.
  int width() const;

  // `record` is one whole raw row: the delete flag byte, then the fields in
  // layout order. REQUIRES: compiled against that layout.
  Value evaluate(const char* record) const;
  // A Logical expression's result; a non-logical expression is false.
  bool test(const char* record) const;
  // The index key: Text padded/cut to width(); Number as 8 bytes whose byte
  // order is the numeric order (negatives first); Logical "T"/"F".
  std::string key(const char* record) const;

  // The field a Text expression's value begins with: the field itself, or
  // the first operand of a "+" chain. Empty otherwise.
  std::optional<FieldSpan> leadingField() const;
  // Ranges that together hold every row this Logical expression lets
  // through, from its comparisons of a text whose left side begins with a
  // field with a constant ("=", "==", "<", "<=", ">", ">="). `findable`
  // says which ranges the caller can look up: an .OR. needs every
  // operand's; an .AND. narrows one field's range by each of its operands
  // on it, and takes the ranges of an operand bounded both ways before
  // others. False when there are none such (the expression may let through
  // any row); *out is then unspecified.
  bool coveringRanges(const RangeFindable& findable, std::vector<KeyRange>* out) const;

 private:
  std::unique_ptr<expr::Node> root_;
  ValueType type_ = ValueType::Logical;
  int width_ = 0;
};

// The 8-byte sortable form of a number, as Expression::key() makes it.
std::string encodeNumberKey(double value);

}  // namespace xb
