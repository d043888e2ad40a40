// The functions an expression may call.
#include "platform/table/expr/Functions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/table/expr/NumberText.h"

namespace xb::expr {
namespace {

// Turns a function name and its argument nodes into one node of the expression tree.
// makeFunction() checks the name and the argument count, then build() checks types and constant
// counts and moves the arguments into the node it makes. Evaluation then pulls: a node asked for
// its value on a record asks its argument first. Text results are views, either of the argument's
// bytes or of the node's own storage, so nothing is allocated per record. Str and Recode rewrite
// their buffer inside const methods, so one tree must not be evaluated on two threads at once.
QLatin1String latin1(std::string_view s) { return QLatin1String(s.data(), qsizetype(s.size())); }

class Deleted : public Node {
 public:
  // Marked as reading the record because it has no argument to inherit that from; otherwise it
  // would count as constant and fold() would evaluate it on a null record.
  Deleted() : Node(ValueType::Logical, 1, {}, true) {}
  bool logical(const char* r) const override { return r[0] == '*'; }
};

class Empty : public Node {
 public:
  explicit Empty(NodePtr a) : Node(ValueType::Logical, 1, one(std::move(a))) {}
  // Text is empty when every byte is blank, which includes a text of no bytes; a number when it is
  // 0, so a blank numeric field is empty too; a logical when it is false.
  bool logical(const char* r) const override {
    switch (arg(0).type()) {
      case ValueType::Text: {
        const std::string_view s = arg(0).text(r);
        return std::all_of(s.begin(), s.end(), isBlank);
      }
      case ValueType::Number:
        return arg(0).number(r) == 0;
      case ValueType::Logical:
        break;
    }
    return !arg(0).logical(r);
  }
};

class Len : public Node {
 public:
  explicit Len(NodePtr a) : Node(ValueType::Number, 8, one(std::move(a))) {}
  // Counts bytes, not characters, trailing blanks included: "AB" in a 10-byte field gives 10.
  double number(const char* r) const override { return double(arg(0).text(r).size()); }
};

class Val : public Node {
 public:
  explicit Val(NodePtr a) : Node(ValueType::Number, 8, one(std::move(a))) {}
  double number(const char* r) const override { return parseNumber(arg(0).text(r)); }
};

class Trim : public Node {
 public:
  Trim(bool left, bool right, NodePtr a)
      : Node(ValueType::Text, 0, one(std::move(a))), left_(left), right_(right) {
    // Read through arg(0), since `a` was already moved into the base. Trimming only shortens, so
    // the argument's width remains an upper bound.
    setWidth(arg(0).width());
  }
  std::string_view text(const char* r) const override {
    std::string_view s = arg(0).text(r);
    while (right_ && !s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (left_ && !s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
  }

 private:
  bool left_, right_;
};

// SUBSTR, LEFT and RIGHT: a view of the argument, cut by bytes without
// splitting a double-byte character at either end.
class Part : public Node {
 public:
  enum Kind { Left, Right, Substr };
  Part(Kind kind, int start, int count, NodePtr a)
      : Node(ValueType::Text, 0, one(std::move(a))),
        kind_(kind),
        start_(start),
        count_(std::max(count, 0)) {
    setWidth(widthOf(kind, start, count, arg(0).width()));
  }
  // RIGHT counts back from the end and moves one byte on if that lands inside a double-byte
  // character: for a double-byte character followed by "A", RIGHT 2 starts at byte 2 and gives
  // "A".
  std::string_view text(const char* r) const override {
    std::string_view s = arg(0).text(r);
    size_t from = 0;
    if (kind_ == Right) {
      from = s.size() > size_t(count_) ? s.size() - size_t(count_) : 0;
      if (!cp949::isBoundary(s, from)) ++from;
    } else if (kind_ == Substr) {
      // Positions count from 1, negative ones from the end: on "ABCDE", start 2 gives offset 1,
      // start -2 gives 3, and -9 stops at 0. A start of 0 means the beginning.
      from = start_ > 0   ? size_t(start_ - 1)
             : start_ < 0 ? s.size() - std::min(s.size(), size_t(-start_))
                          : 0;
    }
    // Must come before remove_prefix(), which is undefined past the end.
    if (from >= s.size()) return {};
    s.remove_prefix(from);
    return s.substr(0, cp949::cutLength(s, size_t(count_)));
  }

 private:
  // Upper bound of the result's length: start 4, count 10 on width 6 leaves 6 - 3 = 3 bytes. The
  // width is kept from going negative because std::clamp needs its upper limit not below 0.
  static int widthOf(Kind kind, int start, int count, int width) {
    if (kind == Substr && start > 0) width = std::max(0, width - (start - 1));
    if (kind == Substr && start < 0) width = std::min(width, -start);
    return std::clamp(count, 0, width);
  }
  Kind kind_;
  int start_, count_;
};

class Str : public Node {
 public:
  Str(int width, int decimals, NodePtr a)
      : Node(ValueType::Text, width, one(std::move(a))),
        decimals_(decimals),
        buffer_(size_t(width), ' ') {}
  std::string_view text(const char* r) const override {
    // Overwrites all width() bytes, so nothing of the previous record remains: 3.14159 with width
    // 6 and 2 decimals gives two blanks and "3.14".
    formatNumber(arg(0).number(r), width(), decimals_, buffer_.data());
    return buffer_;
  }

 private:
  int decimals_;
  mutable std::string buffer_;
};

// UPPER (ASCII letters only, trail bytes left alone) and DESCEND of a text
// (every byte inverted, so the byte order runs backwards).
class Recode : public Node {
 public:
  Recode(bool invert, NodePtr a) : Node(ValueType::Text, 0, one(std::move(a))), invert_(invert) {
    setWidth(arg(0).width());
    // The output is as long as the input, so a buffer of the argument's greatest width fits every
    // record.
    buffer_.assign(size_t(width()), ' ');
  }
  std::string_view text(const char* r) const override {
    const std::string_view s = arg(0).text(r);
    char* out = buffer_.data();
    for (size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (invert_) {
        // 'A' (65) becomes 190 and 'B' (66) becomes 189, so B sorts first.
        out[i] = char(255 - c);
      } else if (cp949::isLeadByte(c) && i + 1 < s.size()) {
        // A trail byte may have the value of an ASCII letter, and changing it would make another
        // character. A lead byte with nothing after it goes to the branch below and is copied as
        // it is.
        out[i] = s[i];
        out[i + 1] = s[i + 1];
        ++i;
      } else {
        out[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c);
      }
    }
    return {out, s.size()};
  }

 private:
  bool invert_;
  mutable std::string buffer_;
};

// SPACE(n): n blanks.
class Space : public Node {
 public:
  explicit Space(int count) : Node(ValueType::Text, count, {}), blanks_(size_t(count), ' ') {}
  std::string_view text(const char*) const override { return blanks_; }

 private:
  std::string blanks_;
};

class DescendNumber : public Node {
 public:
  explicit DescendNumber(NodePtr a) : Node(ValueType::Number, 8, one(std::move(a))) {}
  // Negation reverses the order: 3 < 5, but -3 > -5.
  double number(const char* r) const override { return -arg(0).number(r); }
};

class DescendLogical : public Node {
 public:
  explicit DescendLogical(NodePtr a) : Node(ValueType::Logical, 1, one(std::move(a))) {}
  bool logical(const char* r) const override { return !arg(0).logical(r); }
};

// The integer value of a constant count argument; false when not constant.
bool constantCount(const Node& node, int* out) {
  // Checked first because only a constant node may be evaluated on a null record.
  if (node.type() != ValueType::Number || !node.isConstant()) return false;
  // Drops the fraction toward zero (2.9 gives 2), then limits the value so that the cast to int
  // and a later negation cannot overflow.
  const double v = std::trunc(node.number(nullptr));
  *out = int(std::clamp(v, -100000.0, 100000.0));
  return true;
}

struct Signature {
  const char* name;
  size_t minArgs, maxArgs;
};

// Argument limits are inclusive, and build() relies on them when it indexes args. A name added
// here needs its own branch there, as the last return takes whatever is left for SUBSTR.
constexpr Signature kSignatures[] = {
    {"DELETED", 0, 0}, {"EMPTY", 1, 1},   {"LEN", 1, 1},     {"TRIM", 1, 1},  {"RTRIM", 1, 1},
    {"LTRIM", 1, 1},   {"ALLTRIM", 1, 1}, {"LEFT", 2, 2},    {"RIGHT", 2, 2}, {"SUBSTR", 2, 3},
    {"STR", 1, 3},     {"VAL", 1, 1},     {"DESCEND", 1, 1}, {"UPPER", 1, 1},  {"SPACE", 1, 1},
};

NodePtr build(std::string_view name, std::vector<NodePtr>& args, QString* error) {
  auto wantText = [&]() -> bool {
    if (args[0]->type() == ValueType::Text) return true;
    *error = QStringLiteral("%1 함수에는 문자 값을 주어야 합니다").arg(latin1(name));
    return false;
  };
  // Reads the arguments from index `from` on into values[0], values[1]. An argument not given
  // leaves its slot alone, so callers set defaults beforehand.
  auto counts = [&](size_t from, int* values) -> bool {
    for (size_t i = from; i < args.size(); ++i) {
      if (!constantCount(*args[i], &values[i - from])) {
        *error = QStringLiteral("%1 함수의 %2번째 인수는 숫자 상수여야 합니다")
                     .arg(latin1(name))
                     .arg(i + 1);
        return false;
      }
    }
    return true;
  };
  int n[2] = {0, 0};
  // Comes before anything that touches args[0], as DELETED has no arguments.
  if (name == "DELETED") return std::make_unique<Deleted>();
  if (name == "EMPTY") return std::make_unique<Empty>(std::move(args[0]));
  if (name == "DESCEND") {
    switch (args[0]->type()) {
      case ValueType::Text:
        return std::make_unique<Recode>(true, std::move(args[0]));
      case ValueType::Number:
        return std::make_unique<DescendNumber>(std::move(args[0]));
      case ValueType::Logical:
        return std::make_unique<DescendLogical>(std::move(args[0]));
    }
  }
  if (name == "STR") {
    // Default width; decimals default to 0, so STR(12.5) gives "13" after eight blanks.
    n[0] = 10;
    if (args[0]->type() != ValueType::Number) {
      *error = QStringLiteral("STR 함수에는 숫자 값을 주어야 합니다");
      return nullptr;
    }
    if (!counts(1, n)) return nullptr;
    if (n[0] < 1 || n[0] > 254 || n[1] < 0 || n[1] > 20) {
      *error = QStringLiteral("STR 함수의 자릿수가 올바르지 않습니다");
      return nullptr;
    }
    return std::make_unique<Str>(n[0], n[1], std::move(args[0]));
  }
  if (name == "SPACE") {
    if (!counts(0, n)) return nullptr;
    // A negative count would turn into a huge size in Space's constructor.
    if (n[0] < 0 || n[0] > 254) {
      *error = QStringLiteral("SPACE 함수의 길이가 올바르지 않습니다");
      return nullptr;
    }
    return std::make_unique<Space>(n[0]);
  }
  // Every function from here on takes a text first, so one check serves them all.
  if (!wantText()) return nullptr;
  if (name == "LEN") return std::make_unique<Len>(std::move(args[0]));
  if (name == "VAL") return std::make_unique<Val>(std::move(args[0]));
  if (name == "UPPER") return std::make_unique<Recode>(false, std::move(args[0]));
  if (name == "TRIM" || name == "RTRIM")
    return std::make_unique<Trim>(false, true, std::move(args[0]));
  if (name == "LTRIM") return std::make_unique<Trim>(true, false, std::move(args[0]));
  if (name == "ALLTRIM") return std::make_unique<Trim>(true, true, std::move(args[0]));
  // SUBSTR without a count gets the largest one constantCount() can return, and Part cuts it to
  // what the text has left.
  n[1] = 100000;
  if (!counts(1, n)) return nullptr;
  if (name == "LEFT") return std::make_unique<Part>(Part::Left, 0, n[0], std::move(args[0]));
  if (name == "RIGHT") return std::make_unique<Part>(Part::Right, 0, n[0], std::move(args[0]));
  return std::make_unique<Part>(Part::Substr, n[0], n[1], std::move(args[0]));
}

}  // namespace

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

NodePtr makeFunction(std::string_view name, std::vector<NodePtr> args, QString* error) {
  // The match is exact, so a lower-case name is unknown here.
  const auto* sig = std::find_if(std::begin(kSignatures), std::end(kSignatures),
                                 [&](const Signature& s) { return name == s.name; });
  if (sig == std::end(kSignatures)) {
    *error = QStringLiteral("알 수 없는 함수입니다: %1").arg(latin1(name));
    return nullptr;
  }
  if (args.size() < sig->minArgs || args.size() > sig->maxArgs) {
    *error = QStringLiteral("%1 함수의 인수 개수가 맞지 않습니다").arg(latin1(name));
    return nullptr;
  }
  return build(name, args, error);
}

}  // namespace xb::expr
