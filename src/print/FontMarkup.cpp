// Parsing and flattening of the font markup of printed lines.
#include "print/FontMarkup.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"

// Cuts a marked line into its parts once; the preview and text forms then only join those parts
// again, each in its own way.
std::string WithoutCutMark(std::string_view line) { return ReplaceAll(line, "#FCUT", ""); }

// The search for "#L" starts after the size digits, so an earlier "#L" stays in the head.
// "ab#F12cd#L40ef" gives head "ab", size 12, middle "cd", column 40 and tail "ef"; its preview
// form pads "abcd" with 36 blanks.
std::optional<FontMarkup> ParseFontMarkup(std::string_view line) {
  if (cp949::find(line, "PRT#F") != std::string::npos) return std::nullopt;
  std::string text = WithoutCutMark(line);
  size_t f = cp949::find(text, "#F");
  if (f == std::string::npos || f + 4 > text.size()) return std::nullopt;
  if (!StrIsDigit(text[f + 2]) || !StrIsDigit(text[f + 3])) return std::nullopt;
  size_t l = cp949::find(text, "#L", f + 4);
  if (l == std::string::npos || l + 4 > text.size()) return std::nullopt;
  FontMarkup m;
  m.head = text.substr(0, f);
  m.fontSize = StrToIntLoose(text.substr(f + 2, 2));
  m.middle = text.substr(f + 4, l - f - 4);
  m.tailColumn = StrToIntLoose(text.substr(l + 2, 2));
  m.tail = text.substr(l + 4);
  return m;
}

std::string PreviewText(const FontMarkup& m) {
  std::string front = m.head + m.middle;
  if (front.size() < static_cast<size_t>(m.tailColumn)) {
    front.insert(0, m.tailColumn - front.size(), ' ');
  }
  return front + "   " + m.tail;
}

std::string PlainText(const FontMarkup& m) { return m.head + m.middle + m.tail; }
