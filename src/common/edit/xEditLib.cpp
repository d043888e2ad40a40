// Input masks of the edit control: parsing and the value/edit-text rules.
#include "common/edit/xEditLib.h"

#include <algorithm>

#include "common/xModuleText.h"
#include "platform/CodePage.h"

namespace {

// Parses a mask format into one entry per byte position and converts between a field's value and
// the edit text shown through the mask. Editing asks accept() which bytes a typed character may
// write, and firstInvalidPosition() finds a required position still blank. editTextFor() lays a
// value into the mask, while valueOf() and storedValueOf() read it back, padded or trimmed. The
// text helpers step by whole CP949 characters, so half of a double-byte character is not mistaken
// for a blank.
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isSingleBlank(std::string_view ch, char blank) {
  return ch.size() == 1 && ch[0] == blank;
}

// Only whole single-byte characters are blanks: a trail byte may equal one.
std::string replaceBlanks(std::string_view text, char from, char to) {
  std::string out;
  out.reserve(text.size());
  for (std::string_view ch : splitCharacters(text)) {
    out += isSingleBlank(ch, from) ? std::string_view(&to, 1) : ch;
  }
  return out;
}

// Trims one side only. The mask's blank and a real space both count, so "12_ " with blank "_"
// becomes "12".
std::string trimBlanks(std::string_view text, char blank, bool atStart) {
  std::vector<std::string_view> chars = splitCharacters(text);
  auto isBlank = [blank](std::string_view ch) {
    return isSingleBlank(ch, blank) || isSingleBlank(ch, ' ');
  };
  size_t first = 0;
  size_t last = chars.size();
  if (atStart) {
    while (first < last && isBlank(chars[first])) ++first;
  } else {
    while (last > first && isBlank(chars[last - 1])) --last;
  }
  std::string out;
  for (size_t i = first; i < last; ++i) out += chars[i];
  return out;
}

}  // namespace

// The views point into `text`, which must outlive them. A lead byte at the very end has no partner
// and becomes a character of one byte, so nothing is read past the end and the pieces joined give
// the input again.
std::vector<std::string_view> splitCharacters(std::string_view text) {
  std::vector<std::string_view> chars;
  for (size_t i = 0; i < text.size();) {
    const size_t n =
        cp949::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

EditMask::EditMask(std::string_view textFormat) {
  std::string_view body = textFormat;
  // The trailing options, such as ";0;_", take at most four characters, so the search starts
  // there. A semicolon further left stays a literal: "99;99;0;_" has the body "99;99".
  const size_t tail = textFormat.size() > 4 ? textFormat.size() - 4 : 0;
  const size_t section = textFormat.find(';', tail);
  if (section != std::string_view::npos) {
    body = textFormat.substr(0, section);
    std::string_view rest = textFormat.substr(section + 1);
    const size_t second = rest.find(';');
    const std::string_view save = rest.substr(0, second);
    // Literals are dropped from the value for "0" alone; an empty or other option saves them.
    saveLiterals_ = save.empty() || save[0] != '0';
    if (second != std::string_view::npos && second + 1 < rest.size()) blank_ = rest[second + 1];
  }

  // Casing is a running state copied into the positions that follow it: in ">LL<ll" the first two
  // turn to capitals, the last two to small letters, and "<>" ends either.
  auto casing = MaskPosition::Casing::Keep;
  auto addLiteral = [this](char c) {
    MaskPosition p;
    p.literal = c;
    positions_.push_back(p);
  };
  auto addEditable = [this, &casing](MaskKind kind, bool required) {
    MaskPosition p;
    p.kind = kind;
    p.required = required;
    p.casing = casing;
    positions_.push_back(p);
  };
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    switch (c) {
      case '!': rightAligned_ = true; break;
      case '>': casing = MaskPosition::Casing::Upper; break;
      case '<':
        if (i + 1 < body.size() && body[i + 1] == '>') {
          casing = MaskPosition::Casing::Keep;
          ++i;
        } else {
          casing = MaskPosition::Casing::Lower;
        }
        break;
      case '\\':
        // The next character becomes a literal even if it is a mask symbol, so "\0" shows a 0. A
        // backslash at the end adds nothing.
        if (i + 1 < body.size()) addLiteral(body[++i]);
        break;
      case '0': addEditable(MaskKind::Digit, true); break;
      case '9': addEditable(MaskKind::Digit, false); break;
      case '#': addEditable(MaskKind::DigitOrSign, false); break;
      case 'L': addEditable(MaskKind::Letter, true); break;
      case 'l': addEditable(MaskKind::Letter, false); break;
      case 'A': addEditable(MaskKind::LetterOrDigit, true); break;
      case 'a': addEditable(MaskKind::LetterOrDigit, false); break;
      case 'C': addEditable(MaskKind::Any, true); break;
      case 'c': addEditable(MaskKind::Any, false); break;
      default: addLiteral(c); break;  // ":" and "/" too: this office's separators
    }
  }
  // A double-byte literal keeps both of its bytes, one position each, as above.
}

// Returns the bytes to write, possibly with changed case, or nothing when the position refuses the
// character.
std::optional<std::string> EditMask::accept(int pos, std::string_view ch) const {
  if (pos < 0 || pos >= editLength() || ch.empty() || isLiteral(pos)) return std::nullopt;
  const MaskPosition& p = positions_[pos];
  if (ch.size() == 2) {
    // A double-byte character fills two neighbouring positions of the same kind, letter or any.
    // Digit positions and a single place before a literal refuse it.
    const bool pairKind = p.kind == MaskKind::Letter || p.kind == MaskKind::Any;
    if (!pairKind || pos + 1 >= editLength() || positions_[pos + 1].kind != p.kind) {
      return std::nullopt;
    }
    return std::string(ch);
  }
  const auto c = static_cast<unsigned char>(ch[0]);
  if (cp949::isLeadByte(c) || c < 0x20) return std::nullopt;
  bool ok = false;
  switch (p.kind) {
    case MaskKind::Digit: ok = isDigit(c); break;
    case MaskKind::DigitOrSign: ok = isDigit(c) || c == ' ' || c == '+' || c == '-'; break;
    case MaskKind::Letter: ok = isLetter(c); break;
    case MaskKind::LetterOrDigit: ok = isLetter(c) || isDigit(c); break;
    case MaskKind::Any: ok = true; break;
    case MaskKind::Literal: break;
  }
  if (!ok) return std::nullopt;
  char out = static_cast<char>(c);
  // ASCII capitals and small letters lie 32 apart: "b" is 98 and becomes 66, "B".
  if (isLetter(c) && p.casing == MaskPosition::Casing::Upper && c >= 'a') out = char(c - 32);
  if (isLetter(c) && p.casing == MaskPosition::Casing::Lower && c <= 'Z') out = char(c + 32);
  return std::string(1, out);
}

std::string EditMask::emptyEditText() const { return layCharacters({}, blank_); }

std::string EditMask::layCharacters(std::string_view value, char fill) const {
  const int n = editLength();
  std::string out(static_cast<size_t>(n), fill);
  for (int i = 0; i < n; ++i) {
    if (isLiteral(i)) out[i] = positions_[i].literal;
  }
  const std::vector<std::string_view> chars = splitCharacters(value);
  // A double-byte character needs two adjacent free positions. In the mask "c.cc" the syllable "가"
  // does not fit at 0, because position 1 is the literal, and goes to 2.
  auto fits = [&](int pos, size_t size) {
    return pos >= 0 && pos + static_cast<int>(size) <= n && !isLiteral(pos) &&
           (size == 1 || !isLiteral(pos + 1));
  };
  if (!rightAligned_) {
    int pos = 0;
    for (std::string_view ch : chars) {
      while (pos < n && !fits(pos, ch.size())) ++pos;
      // Characters left over when the mask is full are dropped from the end of the value.
      if (pos >= n) break;
      out.replace(pos, ch.size(), ch);
      pos += static_cast<int>(ch.size());
    }
  } else {
    // Fills from the last character backwards, so surplus is lost at the front. "1234" in
    // "!999.99" puts 4 and 3 after the point, steps over it, then places 2 and 1, giving " 12.34"
    // with space as the fill.
    int end = n;  // characters go in before `end`
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
      const int size = static_cast<int>(it->size());
      while (end - size >= 0 && !fits(end - size, it->size())) --end;
      if (end - size < 0) break;
      out.replace(end - size, it->size(), *it);
      end -= size;
    }
  }
  return out;
}

std::string EditMask::valueOf(std::string_view editText) const {
  std::string raw;
  for (int i = 0; i < editLength() && i < static_cast<int>(editText.size()); ++i) {
    if (!isLiteral(i)) raw += editText[i];
  }
  // Trimming is on the side where the alignment leaves unused room. Blanks between characters
  // become spaces instead of vanishing, so the characters after them keep their positions when
  // laid in again.
  raw = replaceBlanks(trimBlanks(raw, blank_, rightAligned_), blank_, ' ');
  return saveLiterals_ ? layCharacters(raw, ' ') : raw;
}

std::string EditMask::storedValueOf(std::string_view editText) const {
  const int n = std::min(editLength(), static_cast<int>(editText.size()));
  // Literals do not count as input, so a date mask showing nothing but its points is stored as an
  // empty string.
  bool typed = false;
  for (int i = 0; i < n && !typed; ++i)
    typed = !isLiteral(i) && editText[i] != blank_ && editText[i] != ' ';
  if (!typed) return {};
  if (!saveLiterals_) return valueOf(editText);
  std::string out;
  std::string part;
  // Trims one part between literals on its own: with blank "_", "2024.1_.5_" is stored as
  // "2024.1.5", whereas valueOf() keeps the padding and gives "2024.1 .5 ".
  auto endPart = [&] {
    out += replaceBlanks(trimBlanks(part, blank_, rightAligned_), blank_, ' ');
    part.clear();
  };
  for (int i = 0; i < n; ++i) {
    if (isLiteral(i)) {
      endPart();
      out += positions_[i].literal;
    } else {
      part += editText[i];
    }
  }
  // The part after the last literal has no literal to close it.
  endPart();
  return out;
}

std::string EditMask::fitSubField(std::string_view part, size_t width) const {
  const std::string kept =
      rightAligned_ ? RightStr(part, static_cast<int>(width)) : cp949::leftBytes(part, width);
  // The padding is counted from what was kept, which must not exceed the width because the
  // subtraction is unsigned.
  const std::string pad(width - kept.size(), ' ');
  return rightAligned_ ? pad + kept : kept + pad;
}

// Lines a value up with the mask part by part, using its literals as separators. For "9999.99.99"
// the value "2024.1.5" becomes "2024.1 .5 ", or "2024. 1. 5" when right-aligned.
std::string EditMask::padSubFields(std::string_view value) const {
  std::string result(value);
  size_t fieldStart = 0;  // in `result`
  int maskStart = 0;      // first mask position of the current part
  for (int pos = 0; pos < editLength(); ++pos) {
    if (!isLiteral(pos)) continue;
    const std::string literal(1, positions_[pos].literal);
    size_t at = cp949::find(result, literal, fieldStart);
    if (at == std::string::npos) {
      // A literal missing from the value is added at its end, so the parts after it come out
      // blank.
      at = result.size();
      result += literal;
    }
    const std::string part =
        fitSubField(std::string_view(result).substr(fieldStart, at - fieldStart),
                    static_cast<size_t>(pos - maskStart));
    result = result.substr(0, fieldStart) + part + result.substr(at);
    // Steps over the fitted part and the one byte of its literal, so the next search cannot find
    // the same literal again.
    fieldStart += part.size() + 1;
    maskStart = pos + 1;
  }
  const std::string last = fitSubField(std::string_view(result).substr(fieldStart),
                                       static_cast<size_t>(editLength() - maskStart));
  return result.substr(0, fieldStart) + last;
}

std::string EditMask::editTextFor(std::string_view value) const {
  // Without saved literals the value holds none to line up with, so its characters simply flow
  // into the free positions.
  if (!saveLiterals_) return layCharacters(replaceBlanks(value, ' ', blank_), blank_);
  const std::string laid = padSubFields(value);
  // Spaces outside the literal positions show as the blank character.
  std::string out;
  int pos = 0;
  for (std::string_view ch : splitCharacters(laid)) {
    // A space that is itself a literal of the mask must stay a space.
    if (isSingleBlank(ch, ' ') && !isLiteral(pos)) {
      out += blank_;
    } else {
      out += ch;
    }
    // Mask positions count bytes, so a double-byte character advances by two.
    pos += static_cast<int>(ch.size());
  }
  return out;
}

int EditMask::firstInvalidPosition(std::string_view editText) const {
  for (int i = 0; i < editLength(); ++i) {
    const MaskPosition& p = positions_[i];
    if (!p.required) continue;
    // Text shorter than the mask counts as blank from its end on.
    const char c = i < static_cast<int>(editText.size()) ? editText[i] : blank_;
    // A typed space fills a required position of kind Any, unless the blank character is itself a
    // space; for digits and letters it counts as missing.
    if (c == blank_ || (c == ' ' && p.kind != MaskKind::Any)) return i;
  }
  return -1;
}
