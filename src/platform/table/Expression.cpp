// Compiling and evaluating expressions; the sortable key forms.
#include "platform/table/Expression.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/table/expr/Node.h"
#include "platform/table/expr/Parser.h"

namespace xb {

// Compiles expression text into a node tree and evaluates it on raw rows, as typed values, as a
// filter test or as index key bytes. compile() copies the root's type and width, and the other
// methods choose the node call by that type. Without a root, evaluate() gives a default Value,
// test() false and key() an empty string.
Expression::Expression() = default;
// Defined here because deleting the tree through unique_ptr needs the complete expr::Node, which
// the header only declares.
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Status Expression::compile(std::string_view source, const Layout& layout, Expression* out) {
  *out = Expression();
  QString reason;
  expr::NodePtr root = expr::parse(source, layout, &reason);
  if (!root) {
    return Status::error(
        StatusCode::BadExpression,
        QStringLiteral("식이 올바르지 않습니다: %1\n%2").arg(cp949::toQString(source), reason));
  }
  out->type_ = root->type();
  out->width_ = root->width();
  out->root_ = std::move(root);
  return Status::ok();
}

bool Expression::isEmpty() const { return !root_; }
ValueType Expression::type() const { return type_; }
int Expression::width() const { return width_; }

Value Expression::evaluate(const char* record) const {
  Value v;
  if (!root_) return v;
  v.type = type_;
  switch (type_) {
    case ValueType::Text:
      v.text = root_->text(record);
      break;
    case ValueType::Number:
      v.number = root_->number(record);
      break;
    case ValueType::Logical:
      v.logical = root_->logical(record);
      break;
  }
  return v;
}

bool Expression::test(const char* record) const {
  return root_ && type_ == ValueType::Logical && root_->logical(record);
}

std::string Expression::key(const char* record) const {
  if (!root_) return {};
  switch (type_) {
    case ValueType::Text: {
      std::string key(root_->text(record));
      // Pads a short text with blanks and cuts a long one, so the keys of one expression have
      // equal length.
      key.resize(size_t(width_), ' ');
      return key;
    }
    case ValueType::Number:
      return encodeNumberKey(root_->number(record));
    case ValueType::Logical:
      break;
  }
  return root_->logical(record) ? "T" : "F";
}

std::optional<FieldSpan> Expression::leadingField() const {
  if (!root_ || type_ != ValueType::Text) return std::nullopt;
  return root_->leadingField();
}

bool Expression::coveringRanges(const RangeFindable& findable, std::vector<KeyRange>* out) const {
  out->clear();
  return root_ && type_ == ValueType::Logical && root_->cover(findable, out);
}

std::string encodeNumberKey(double value) {
  if (value == 0) value = 0;  // -0 sorts with 0
  auto bits = std::bit_cast<uint64_t>(value);
  // Setting the sign bit of positives and inverting all bits of negatives makes unsigned order
  // numeric: 1.0 (3FF0...) becomes BFF0..., -1.0 (BFF0...) becomes 400F..., -2.0 (C000...) becomes
  // 3FFF....
  bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
  std::string key(8, '\0');
  // The most significant byte goes first, so comparing bytes from the front compares the numbers.
  for (int i = 7; i >= 0; --i, bits >>= 8) key[size_t(i)] = char(bits & 0xFF);
  return key;
}

}  // namespace xb
