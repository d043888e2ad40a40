// Splits expression text into tokens.
#include "platform/table/expr/Lexer.h"

#include <charconv>

#include "platform/CodePage.h"

namespace xb::expr {
namespace {

// Cuts an expression into tokens on demand, one for each call of next(), which picks a branch by
// the first character and moves pos_ past what it took. Names and texts are views of the source,
// so the source must outlive its tokens. End and Bad leave pos_ in place, so another call returns
// the same token again.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

}  // namespace

Token Lexer::next() {
  const std::string_view s = source_;
  while (pos_ < s.size() &&
         (s[pos_] == ' ' || s[pos_] == '\t' || s[pos_] == '\r' || s[pos_] == '\n'))
    ++pos_;
  Token t;
  t.pos = pos_;
  if (pos_ >= s.size()) return t;
  const char c = s[pos_];
  // A zero byte stands for "no next character" and matches no operator below.
  const char c2 = pos_ + 1 < s.size() ? s[pos_ + 1] : '\0';
  auto single = [&](TokenKind kind, size_t length = 1) {
    t.kind = kind;
    pos_ += length;
    return t;
  };
  if (c == '"' || c == '\'') {
    // Ends at the first quote of the same kind, so the other kind may stand inside. CP949 trail
    // bytes are all above both quote characters and cannot end the text early.
    const size_t close = s.find(c, pos_ + 1);
    if (close == std::string_view::npos) return single(TokenKind::Bad, 0);
    t.kind = TokenKind::Text;
    t.text = s.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    return t;
  }
  // Must precede the dotted words: ".5" is a number, ".T." is not.
  if (isDigit(c) || (c == '.' && isDigit(c2))) {
    const size_t start = pos_;
    while (pos_ < s.size() && isDigit(s[pos_])) ++pos_;
    // The point belongs to the number only when a digit follows, so "1.AND." gives 1 and then
    // .AND. rather than swallowing the dot.
    if (pos_ + 1 < s.size() && s[pos_] == '.' && isDigit(s[pos_ + 1])) {
      for (++pos_; pos_ < s.size() && isDigit(s[pos_]);) ++pos_;
    }
    // A number too large for a double leaves t.number at 0. No exponent is read: "1E5" is the
    // number 1 followed by the name E5.
    std::from_chars(s.data() + start, s.data() + pos_, t.number, std::chars_format::fixed);
    t.kind = TokenKind::Number;
    return t;
  }
  if (isNameStart(c)) {
    size_t end = pos_;
    while (end < s.size() && isNameChar(s[end])) ++end;
    t.kind = TokenKind::Name;
    t.text = s.substr(pos_, end - pos_);
    pos_ = end;
    return t;
  }
  if (c == '.') {
    const size_t close = s.find('.', pos_ + 1);
    if (close == std::string_view::npos) return single(TokenKind::Bad, 0);
    const std::string_view word = s.substr(pos_ + 1, close - pos_ - 1);
    struct Dotted {
      const char* word;
      TokenKind kind;
    };
    for (const Dotted& d :
         {Dotted{"AND", TokenKind::And}, Dotted{"OR", TokenKind::Or}, Dotted{"NOT", TokenKind::Not},
          Dotted{"T", TokenKind::True}, Dotted{"F", TokenKind::False}}) {
      // The length adds both dots: .AND. takes 3 + 2 = 5 bytes.
      if (cp949::equalsIgnoreCase(word, d.word)) return single(d.kind, word.size() + 2);
    }
    return single(TokenKind::Bad, 0);
  }
  auto compare = [&](CompareOp op, size_t length = 1) {
    t.op = op;
    return single(TokenKind::Compare, length);
  };
  // Two-character operators are tried before their one-character beginnings; otherwise "<=" would
  // split into "<" and "=".
  switch (c) {
    case '(': return single(TokenKind::LParen);
    case ')': return single(TokenKind::RParen);
    case ',': return single(TokenKind::Comma);
    case '+': return single(TokenKind::Plus);
    case '-': return single(TokenKind::Minus);
    case '$': return compare(CompareOp::Contains);
    case '#': return compare(CompareOp::NotEqual);
    case '=': return c2 == '=' ? compare(CompareOp::ExactEqual, 2) : compare(CompareOp::Equal);
    case '!': return c2 == '=' ? compare(CompareOp::NotEqual, 2) : single(TokenKind::Not);
    case '<':
      if (c2 == '>') return compare(CompareOp::NotEqual, 2);
      return c2 == '=' ? compare(CompareOp::LessEqual, 2) : compare(CompareOp::Less);
    case '>': return c2 == '=' ? compare(CompareOp::GreaterEqual, 2) : compare(CompareOp::Greater);
    default: return single(TokenKind::Bad, 0);
  }
}

}  // namespace xb::expr
