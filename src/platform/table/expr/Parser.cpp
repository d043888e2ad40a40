// Recursive-descent parser of the expression grammar (see Expression.h).
#include "platform/table/expr/Parser.h"

#include <string>

#include "platform/CodePage.h"
#include "platform/table/expr/Functions.h"
#include "platform/table/expr/Lexer.h"
#include "platform/table/expr/Operators.h"

namespace xb::expr {
namespace {

// Turns an expression text into a node tree by recursive descent with one token of lookahead in
// token_. Control runs from parseAll down through orExpr, junction, notExpr, comparison, sum and
// unary to primary, which climbs back to orExpr for parentheses and arguments. Each level checks
// operand types before calling a factory and passes operator and function nodes through checked().
// A null node means failure: the levels above hand it up without parsing further, so nesting_ need
// not be balanced after an error.
class Parser {
 public:
  Parser(std::string_view source, const Layout& layout) : lexer_(source), layout_(layout) {
    advance();
  }

  NodePtr parseAll(QString* error) {
    NodePtr root = orExpr();
    // Without this test a valid prefix would be accepted: in "1 2" the tree of 1 is complete while
    // a token is still waiting.
    if (root && token_.kind != TokenKind::End)
      fail(QStringLiteral("식이 끝나야 할 곳에 다른 내용이 있습니다"));
    if (!error_.isEmpty()) {
      *error = QStringLiteral("%1 (%2번째 글자 부근)").arg(error_).arg(errorPos_ + 1);
      return nullptr;
    }
    return root;
  }

 private:
  void advance() { token_ = lexer_.next(); }

  // Keeps the first reason and position, so a later complaint cannot hide the original one. The
  // null it returns lets callers write return fail(...).
  NodePtr fail(const QString& reason) {
    if (error_.isEmpty()) {
      error_ = reason;
      errorPos_ = token_.pos;
    }
    return nullptr;
  }

  NodePtr tooDeep() { return fail(QStringLiteral("식이 너무 깊게 중첩되어 있습니다")); }

  // Counts one level of recursion (leave() ends it); false past the limit.
  bool enter() {
    // Level 128 still passes and level 129 fails. The count bounds the parser's own recursion,
    // before any node exists whose depth could be measured.
    if (++nesting_ <= kMaxDepth) return true;
    tooDeep();
    return false;
  }
  void leave() { --nesting_; }

  // A node, folded, unless it nests too deeply.
  NodePtr checked(NodePtr node) {
    // enter() does not cover this case: A + B + C is parsed in a loop, yet each operator wraps the
    // previous node as its left operand. The depth is tested before fold() gets the node.
    if (node && node->depth() > kMaxDepth) return tooDeep();
    return node ? fold(std::move(node)) : nullptr;
  }

  bool isField(std::string_view name) const { return fieldOffset(name, nullptr) >= 0; }

  // Offset of the field in a raw record, or -1.
  int fieldOffset(std::string_view name, const FieldDef** def) const {
    // Starts at 1 because byte 0 of a record is the delete flag. With widths 10 and 5 the fields
    // lie at 1 and 11, and a third would begin at 16.
    int offset = 1;
    for (const FieldDef& f : layout_) {
      if (cp949::equalsIgnoreCase(f.name, name)) {
        if (def) *def = &f;
        return offset;
      }
      offset += f.width;
    }
    return -1;
  }

  // A bare word used as a keyword, unless a field of that name exists.
  bool atWord(const char* word) const {
    return token_.kind == TokenKind::Name && cp949::equalsIgnoreCase(token_.text, word) &&
           !isField(token_.text);
  }

  // Passes null through untouched, since the failure behind it has already been recorded.
  NodePtr needLogical(NodePtr node) {
    if (node && node->type() != ValueType::Logical)
      return fail(QStringLiteral("참/거짓 값이 필요한 곳에 다른 값이 있습니다"));
    return node;
  }

  // Serves both levels: the OR level takes whole AND chains as operands, so AND binds tighter. A
  // OR B AND C becomes A OR (B AND C).
  NodePtr junction(bool isAnd) {
    const TokenKind op = isAnd ? TokenKind::And : TokenKind::Or;
    const char* word = isAnd ? "AND" : "OR";
    NodePtr first = isAnd ? notExpr() : junction(true);
    // A lone operand goes up unchanged and may have any type; Logical is demanded only once an
    // operator follows.
    if (!first || (token_.kind != op && !atWord(word))) return first;
    // One flat list per chain: A OR B OR C makes a single node with three operands, not two nested
    // ones.
    std::vector<NodePtr> operands;
    operands.push_back(needLogical(std::move(first)));
    while (operands.back() && (token_.kind == op || atWord(word))) {
      advance();
      operands.push_back(needLogical(isAnd ? notExpr() : junction(true)));
    }
    // Only the last operand can be null, because the loop stops as soon as one is.
    if (!operands.back()) return nullptr;
    return checked(isAnd ? makeAnd(std::move(operands)) : makeOr(std::move(operands)));
  }

  // Entry point for the whole text, each parenthesis and each function argument, so every such
  // nesting counts one level.
  NodePtr orExpr() {
    if (!enter()) return nullptr;
    NodePtr node = junction(false);
    leave();
    return node;
  }

  // Binds looser than comparison: NOT A = B negates the result of A = B. Repeated NOTs recurse
  // here, which is why each one counts a level.
  NodePtr notExpr() {
    if (token_.kind != TokenKind::Not && !atWord("NOT")) return comparison();
    advance();
    if (!enter()) return nullptr;
    NodePtr operand = needLogical(notExpr());
    leave();
    return operand ? checked(makeNot(std::move(operand))) : nullptr;
  }

  // Takes at most one comparison. In A = B = C the second operator stays unread, and the caller
  // reports it as unexpected content.
  NodePtr comparison() {
    NodePtr left = sum();
    if (token_.kind != TokenKind::Compare) return left;
    // Copied now because advance() overwrites token_.
    const CompareOp op = token_.op;
    if (!left) return nullptr;
    advance();
    NodePtr right = sum();
    if (!right) return nullptr;
    if (left->type() != right->type())
      return fail(QStringLiteral("종류가 다른 값끼리 비교할 수 없습니다"));
    if (op == CompareOp::Contains && left->type() != ValueType::Text)
      return fail(QStringLiteral("$ 연산에는 문자 값이 필요합니다"));
    return checked(makeCompare(op, std::move(left), std::move(right)));
  }

  // Loops rather than recursing to the right, so operators group from the left: 10 - 3 - 2 gives
  // 7, then 5.
  NodePtr sum() {
    NodePtr left = unary();
    while (left && (token_.kind == TokenKind::Plus || token_.kind == TokenKind::Minus)) {
      const bool plus = token_.kind == TokenKind::Plus;
      advance();
      NodePtr right = unary();
      if (!right) return nullptr;
      if (left->type() != right->type() || left->type() == ValueType::Logical)
        return fail(QStringLiteral("+ 와 - 는 같은 종류의 문자나 숫자 값에만 쓸 수 있습니다"));
      left = checked(plus ? makePlus(std::move(left), std::move(right))
                          : makeMinus(std::move(left), std::move(right)));
    }
    return left;
  }

  // Signs bind tighter than the binary operators, so -5 - 3 is (-5) - 3. Leading plus signs are
  // dropped and leave no node.
  NodePtr unary() {
    while (token_.kind == TokenKind::Plus) advance();
    if (token_.kind != TokenKind::Minus) return primary();
    advance();
    if (!enter()) return nullptr;
    NodePtr operand = unary();
    leave();
    if (!operand) return nullptr;
    if (operand->type() != ValueType::Number)
      return fail(QStringLiteral("부호 - 는 숫자 값에만 쓸 수 있습니다"));
    return checked(makeNegate(std::move(operand)));
  }

  NodePtr primary() {
    const Token t = token_;
    switch (t.kind) {
      case TokenKind::Number: advance(); return makeNumberLiteral(t.number);
      case TokenKind::Text: advance(); return makeTextLiteral(std::string(t.text));
      case TokenKind::True: advance(); return makeLogicalLiteral(true);
      case TokenKind::False: advance(); return makeLogicalLiteral(false);
      case TokenKind::LParen: {
        advance();
        NodePtr inner = orExpr();
        if (!inner) return nullptr;
        if (token_.kind != TokenKind::RParen)
          return fail(QStringLiteral("닫는 괄호 ) 가 없습니다"));
        advance();
        return inner;
      }
      case TokenKind::Name: return name();
      case TokenKind::End: return fail(QStringLiteral("식이 도중에 끝났습니다"));
      case TokenKind::Bad:
        return fail(QStringLiteral("알 수 없는 글자나 닫히지 않은 문자열이 있습니다"));
      default: return fail(QStringLiteral("값이 와야 할 곳에 연산자가 있습니다"));
    }
  }

  NodePtr name() {
    const Token t = token_;
    advance();
    // An opening parenthesis decides first, so a field sharing a function's name does not block
    // the call. Fields come next and therefore win over the words TRUE and FALSE.
    if (token_.kind == TokenKind::LParen) return call(t);
    const FieldDef* def = nullptr;
    const int offset = fieldOffset(t.text, &def);
    if (offset >= 0) return makeField(*def, offset);
    if (cp949::equalsIgnoreCase(t.text, "TRUE")) return makeLogicalLiteral(true);
    if (cp949::equalsIgnoreCase(t.text, "FALSE")) return makeLogicalLiteral(false);
    token_ = t;  // report the unknown name at its own position
    return fail(QStringLiteral("알 수 없는 필드입니다: %1")
                    .arg(QLatin1String(t.text.data(), qsizetype(t.text.size()))));
  }

  NodePtr call(const Token& nameToken) {
    advance();  // "("
    if (!enter()) return nullptr;
    std::vector<NodePtr> args;
    if (token_.kind != TokenKind::RParen) {
      for (;;) {
        // An argument is required after each comma; F(A,) fails in primary() at the closing
        // parenthesis.
        NodePtr arg = orExpr();
        if (!arg) return nullptr;
        args.push_back(std::move(arg));
        if (token_.kind != TokenKind::Comma) break;
        advance();
      }
    }
    leave();
    if (token_.kind != TokenKind::RParen)
      return fail(QStringLiteral("함수의 닫는 괄호 ) 가 없습니다"));
    advance();
    QString reason;
    NodePtr node = makeFunction(cp949::upperAscii(nameToken.text), std::move(args), &reason);
    if (!node) {
      // Puts the name back as the current token so that fail() records its position instead of the
      // one after the call.
      token_ = nameToken;
      return fail(reason);
    }
    return checked(std::move(node));
  }

  Lexer lexer_;
  // Held by reference, so the layout must outlive the parser; parse() uses the parser only within
  // its own call.
  const Layout& layout_;
  Token token_;
  int nesting_ = 0;
  // Empty means no failure so far; parseAll() decides on this, not on the root being null.
  QString error_;
  size_t errorPos_ = 0;
};

}  // namespace

NodePtr parse(std::string_view source, const Layout& layout, QString* error) {
  return Parser(source, layout).parseAll(error);
}

}  // namespace xb::expr
