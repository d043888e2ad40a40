// Splits expression text into tokens. Names and dotted words are
// case-insensitive; quoted texts are raw CP949 bytes without escapes.
#pragma once

#include <string_view>

#include "platform/table/expr/Operators.h"

namespace xb::expr {

enum class TokenKind {
  End,
  Bad,
  Name,
  Number,
  Text,
  LParen,
  RParen,
  Comma,
  Compare,  // any of = == <> # != < <= > >= $
  Plus,
  Minus,
  Not,
  And,
  Or,
  True,
  False
};

struct Token {
  TokenKind kind = TokenKind::End;
  size_t pos = 0;                   // byte offset in the source
  std::string_view text;            // Name: the name; Text: the bytes between the quotes
  double number = 0;                // Number
  CompareOp op = CompareOp::Equal;  // Compare
};

class Lexer {
 public:
  explicit Lexer(std::string_view source) : source_(source) {}
  // The next token; Bad (at the offending byte) for an unknown character,
  // an unterminated text or an unknown dotted word; End after the last.
  Token next();

 private:
  std::string_view source_;
  size_t pos_ = 0;
};

}  // namespace xb::expr
