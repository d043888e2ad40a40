// Leaves, logic, comparisons and arithmetic of the expression tree.
#include "platform/table/expr/Operators.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/table/expr/NumberText.h"

namespace xb::expr {

int compareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  // string_view's compare orders bytes as unsigned, like memcmp, and is
  // defined for an empty text (whose data may be null; memcmp's is not).
  if (int c = a.substr(0, n).compare(b.substr(0, n)); c != 0) return c < 0 ? -1 : 1;
  for (size_t i = a.size(); i < b.size(); ++i) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c != ' ') return c > ' ' ? -1 : 1;
  }
  return 0;
}

namespace {

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::vector<NodePtr> pair(NodePtr a, NodePtr b) {
  std::vector<NodePtr> v;
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return v;
}

// A constant of any type.
class Literal : public Node {
 public:
  explicit Literal(Value value)
      : Node(value.type, value.type == ValueType::Text     ? int(value.text.size())
                         : value.type == ValueType::Number ? 8
                                                           : 1),
        value_(std::move(value)) {}
  std::string_view text(const char*) const override { return value_.text; }
  double number(const char*) const override { return value_.number; }
  bool logical(const char*) const override { return value_.logical; }

 private:
  Value value_;
};

// A C, N or L field read in place: C as its bytes, N parsed (blank is 0),
// L true for T, t, Y or y.
class Field : public Node {
 public:
  Field(ValueType type, int offset, int bytes)
      : Node(type,
             type == ValueType::Text     ? bytes
             : type == ValueType::Number ? 8
                                         : 1,
             {}, true),
        offset_(offset),
        bytes_(bytes) {}
  std::string_view text(const char* r) const override { return {r + offset_, size_t(bytes_)}; }
  double number(const char* r) const override { return parseNumber(text(r)); }
  bool logical(const char* r) const override {
    const char c = r[offset_];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
  }
  std::optional<FieldSpan> leadingField() const override {
    if (type() != ValueType::Text) return std::nullopt;
    return FieldSpan{offset_, bytes_};
  }

 private:
  int offset_;
  int bytes_;
};

class Not : public Node {
 public:
  explicit Not(NodePtr a) : Node(ValueType::Logical, 1, one(std::move(a))) {}
  bool logical(const char* r) const override { return !arg(0).logical(r); }
};

// The tighter of two upper bounds of KeyRange: the shorter one's values
// include the longer one's when it begins it; otherwise the smaller bound's
// values are all below the larger's. An empty bound bounds nothing.
std::string tighterHigh(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return a.empty() ? b : a;
  if (b.starts_with(a) || a.starts_with(b)) return a.size() > b.size() ? a : b;
  return std::min(a, b);
}

// Operands of an .AND. each covered by one range of the same field: a row
// passing both lies in both ranges, so the first takes the narrowing of
// the others (a low bound holds a key from itself on, in plain byte order).
void narrowSingleRanges(std::vector<std::vector<KeyRange>>* covers) {
  for (size_t i = 0; i < covers->size(); ++i) {
    auto& a = (*covers)[i];
    if (a.size() != 1) continue;
    for (size_t j = i + 1; j < covers->size();) {
      const auto& b = (*covers)[j];
      if (b.size() == 1 && b[0].field.offset == a[0].field.offset) {
        a[0].low = std::max(a[0].low, b[0].low);
        a[0].high = tighterHigh(a[0].high, b[0].high);
        covers->erase(covers->begin() + long(j));
      } else {
        ++j;
      }
    }
  }
}

// A chain of .AND. or .OR. kept flat, so long chains do not deepen the tree.
class Junction : public Node {
 public:
  Junction(bool isAnd, std::vector<NodePtr> args)
      : Node(ValueType::Logical, 1, std::move(args)), isAnd_(isAnd) {}
  bool logical(const char* r) const override {
    for (size_t i = 0; i < argCount(); ++i)
      if (arg(i).logical(r) != isAnd_) return !isAnd_;
    return isAnd_;
  }
  // A row an .OR. lets through passes one of its operands; one an .AND.
  // lets through passes all of them, so any one operand's ranges hold it.
  bool cover(const RangeFindable& findable, std::vector<KeyRange>* out) const override {
    std::vector<std::vector<KeyRange>> covers;
    for (size_t i = 0; i < argCount(); ++i) {
      std::vector<KeyRange> ranges;
      const bool covered = arg(i).cover(findable, &ranges);
      if (!isAnd_ && !covered) return false;
      if (covered) covers.push_back(std::move(ranges));
    }
    if (!isAnd_) {
      for (auto& ranges : covers) out->insert(out->end(), ranges.begin(), ranges.end());
      return true;
    }
    if (covers.empty()) return false;
    narrowSingleRanges(&covers);
    auto bounded = [](const KeyRange& r) { return !r.low.empty() && !r.high.empty(); };
    auto chosen = std::find_if(covers.begin(), covers.end(), [&](const auto& ranges) {
      return std::all_of(ranges.begin(), ranges.end(), bounded);
    });
    if (chosen == covers.end()) chosen = covers.begin();
    out->insert(out->end(), chosen->begin(), chosen->end());
    return true;
  }

 private:
  bool isAnd_;
};

bool holds(CompareOp op, int order) {
  switch (op) {
    case CompareOp::Equal:
    case CompareOp::ExactEqual:
      return order == 0;
    case CompareOp::NotEqual:
      return order != 0;
    case CompareOp::Less:
      return order < 0;
    case CompareOp::LessEqual:
      return order <= 0;
    case CompareOp::Greater:
      return order > 0;
    case CompareOp::GreaterEqual:
      return order >= 0;
    case CompareOp::Contains:
      break;
  }
  return false;
}

class Compare : public Node {
 public:
  Compare(CompareOp op, NodePtr a, NodePtr b)
      : Node(ValueType::Logical, 1, pair(std::move(a), std::move(b))), op_(op) {}
  bool logical(const char* r) const override {
    switch (arg(0).type()) {
      case ValueType::Text:
        return textHolds(arg(0).text(r), arg(1).text(r));
      case ValueType::Number: {
        const double a = arg(0).number(r), b = arg(1).number(r);
        return holds(op_, a < b ? -1 : (a > b ? 1 : 0));
      }
      case ValueType::Logical:
        break;
    }
    return holds(op_, int(arg(0).logical(r)) - int(arg(1).logical(r)));
  }
  // A left side that "=" matches begins with the constant (cut to the
  // left side's length: a shorter side is padded); one "==" matches, with
  // the constant's trailing blanks taken off. "<" and ">" are bounded as
  // "<=" and ">=" are: more rows than pass, never fewer. The left side's
  // leading field then holds as much of the bound as fits it.
  bool cover(const RangeFindable& findable, std::vector<KeyRange>* out) const override {
    if (!arg(1).isConstant()) return false;
    const std::optional<FieldSpan> field = arg(0).leadingField();
    if (!field) return false;
    std::string_view bound = arg(1).text(nullptr);
    if (op_ == CompareOp::ExactEqual) bound = trimRight(bound);
    bound = bound.substr(0, std::min(bound.size(), size_t(field->width)));
    KeyRange range{*field, {}, {}};
    switch (op_) {
      case CompareOp::Equal:
      case CompareOp::ExactEqual:
        range.low = range.high = bound;
        break;
      case CompareOp::Greater:
      case CompareOp::GreaterEqual:
        range.low = bound;
        break;
      case CompareOp::Less:
      case CompareOp::LessEqual:
        range.high = bound;
        break;
      default:
        return false;
    }
    if (!findable(range)) return false;
    out->push_back(std::move(range));
    return true;
  }

 private:
  bool textHolds(std::string_view a, std::string_view b) const {
    switch (op_) {
      case CompareOp::Contains:
        return cp949::find(b, a) != std::string_view::npos;
      case CompareOp::ExactEqual:
        return trimRight(a) == trimRight(b);
      default:
        return holds(op_, compareText(a, b));
    }
  }
  CompareOp op_;
};

// Text "+" and "-": the result is written into a buffer sized once.
class Concat : public Node {
 public:
  Concat(bool moveBlanks, NodePtr a, NodePtr b)
      : Node(ValueType::Text, 0, pair(std::move(a), std::move(b))), moveBlanks_(moveBlanks) {
    setWidth(arg(0).width() + arg(1).width());
    buffer_.assign(size_t(width()), ' ');
  }
  std::string_view text(const char* r) const override {
    const std::string_view a = arg(0).text(r);
    const std::string_view kept = moveBlanks_ ? trimRight(a) : a;
    const std::string_view b = arg(1).text(r);
    char* out = buffer_.data();
    std::copy_n(kept.data(), kept.size(), out);  // either may be empty with no data
    std::copy_n(b.data(), b.size(), out + kept.size());
    std::memset(out + kept.size() + b.size(), ' ', a.size() - kept.size());
    return {out, a.size() + b.size()};
  }
  std::optional<FieldSpan> leadingField() const override {
    return moveBlanks_ ? std::nullopt : arg(0).leadingField();
  }

 private:
  bool moveBlanks_;
  mutable std::string buffer_;
};

class Arithmetic : public Node {
 public:
  Arithmetic(bool subtract, NodePtr a, NodePtr b)
      : Node(ValueType::Number, 8, pair(std::move(a), std::move(b))), subtract_(subtract) {}
  double number(const char* r) const override {
    const double a = arg(0).number(r), b = arg(1).number(r);
    return subtract_ ? a - b : a + b;
  }

 private:
  bool subtract_;
};

class Negate : public Node {
 public:
  explicit Negate(NodePtr a) : Node(ValueType::Number, 8, one(std::move(a))) {}
  double number(const char* r) const override { return -arg(0).number(r); }
};

}  // namespace

NodePtr makeTextLiteral(std::string text) {
  Value v;
  v.type = ValueType::Text;
  v.text = std::move(text);
  return std::make_unique<Literal>(std::move(v));
}

NodePtr makeNumberLiteral(double value) {
  Value v;
  v.type = ValueType::Number;
  v.number = value;
  return std::make_unique<Literal>(std::move(v));
}

NodePtr makeLogicalLiteral(bool value) {
  Value v;
  v.logical = value;
  return std::make_unique<Literal>(std::move(v));
}

NodePtr makeField(const FieldDef& field, int offset) {
  switch (field.type) {
    case 'N':
      return std::make_unique<Field>(ValueType::Number, offset, field.width);
    case 'L':
      return std::make_unique<Field>(ValueType::Logical, offset, field.width);
    case 'M':
      return makeTextLiteral({});
    default:
      return std::make_unique<Field>(ValueType::Text, offset, field.width);
  }
}

NodePtr makeNot(NodePtr operand) { return std::make_unique<Not>(std::move(operand)); }
NodePtr makeAnd(std::vector<NodePtr> operands) {
  return std::make_unique<Junction>(true, std::move(operands));
}
NodePtr makeOr(std::vector<NodePtr> operands) {
  return std::make_unique<Junction>(false, std::move(operands));
}

NodePtr makeCompare(CompareOp op, NodePtr left, NodePtr right) {
  return std::make_unique<Compare>(op, std::move(left), std::move(right));
}

NodePtr makePlus(NodePtr left, NodePtr right) {
  if (left->type() == ValueType::Text)
    return std::make_unique<Concat>(false, std::move(left), std::move(right));
  return std::make_unique<Arithmetic>(false, std::move(left), std::move(right));
}

NodePtr makeMinus(NodePtr left, NodePtr right) {
  if (left->type() == ValueType::Text)
    return std::make_unique<Concat>(true, std::move(left), std::move(right));
  return std::make_unique<Arithmetic>(true, std::move(left), std::move(right));
}

NodePtr makeNegate(NodePtr operand) { return std::make_unique<Negate>(std::move(operand)); }

NodePtr fold(NodePtr node) {
  if (!node->isConstant()) return node;
  switch (node->type()) {
    case ValueType::Text:
      return makeTextLiteral(std::string(node->text(nullptr)));
    case ValueType::Number:
      return makeNumberLiteral(node->number(nullptr));
    case ValueType::Logical:
      break;
  }
  return makeLogicalLiteral(node->logical(nullptr));
}

}  // namespace xb::expr
