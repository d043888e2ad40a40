// A text literal that pastes safely into a filter or condition.
#include <string>
#include <string_view>

#include "platform/table/Table.h"

namespace xb {

// Delimits with a quote the text does not contain; a text holding both
// quote characters becomes a parenthesised concatenation in which each run
// of double quotes sits in single quotes and every other run in double
// quotes: ("ab" + '"' + "cd'ef"). The value is the text itself.
std::string quoteLiteral(std::string_view text) {
  const bool hasDouble = text.find('"') != std::string_view::npos;
  const bool hasSingle = text.find('\'') != std::string_view::npos;
  if (!hasDouble) return '"' + std::string(text) + '"';
  if (!hasSingle) return '\'' + std::string(text) + '\'';
  std::string out = "(";
  size_t pos = 0;
  while (pos < text.size()) {
    const bool quotes = text[pos] == '"';
    size_t end = pos;
    while (end < text.size() && (text[end] == '"') == quotes) ++end;
    if (pos > 0) out += " + ";
    const char delimiter = quotes ? '\'' : '"';
    out += delimiter;
    out.append(text.substr(pos, end - pos));
    out += delimiter;
    pos = end;
  }
  return out + ')';
}

}  // namespace xb
