// Font markup of printed lines: "head#Fssmiddle#Lcctail" prints the middle
// in font size ss and the tail from column cc. Reports write it into their
// templates; the preview and text outputs flatten it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct FontMarkup {
  std::string head;    // before "#F"
  int fontSize = 0;    // the two digits after "#F"
  std::string middle;  // after "#Fss" up to "#L"
  int tailColumn = 0;  // the two characters after "#L", read loosely
  std::string tail;    // after "#Lcc"
};

// The markup of a line, when it holds one: "#F" followed by two digits and a
// later "#L" with two characters after it. A line holding "PRT#F" is never
// markup. Lines marked "#FCUT" are read with the mark removed.
std::optional<FontMarkup> ParseFontMarkup(std::string_view line);

// The line without any "#FCUT" mark.
std::string WithoutCutMark(std::string_view line);

// Preview form: head + middle, padded on the left with blanks to tailColumn
// bytes, three blanks, the tail.
std::string PreviewText(const FontMarkup& m);
// Text-file form: head + middle + tail.
std::string PlainText(const FontMarkup& m);
