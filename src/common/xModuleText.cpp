// Text, number and date helpers; see xModuleText.h.
#include "common/xModuleText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/CodePage.h"

namespace {

// Works on CP949 text, where a character takes one or two bytes: the cuts, searches and
// replacements go through the cp949 helpers or forEachChar so that a second byte is not taken for
// a character of its own. Positions in the interface count bytes from 1, with 0 for "not found".
// The functions share no state; the formatters and code helpers are built on the trimming, padding
// and digit helpers.
bool isBlankOrControl(unsigned char c) { return c <= ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// A negative count cast straight to size_t would become a huge one.
size_t clampCount(int n) { return n <= 0 ? 0 : static_cast<size_t>(n); }

// Calls f(offset, length) for each character of text (length 1 or 2).
template <typename F>
void forEachChar(std::string_view text, F f) {
  for (size_t i = 0; i < text.size();) {
    // A lead byte that ends the text counts as one character, so len does not reach past the end.
    size_t len =
        (cp949::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    f(i, len);
    i += len;
  }
}

// digits (all "0".."9") plus step >= 0, as decimal text of any length.
std::string addDecimal(std::string digits, uint64_t step) {
  // Adds from the last digit leftwards, with what is left of step held in carry. "95" plus 7: 5 +
  // 7 writes 2 and carries 1, 9 + 1 writes 0 and carries 1, and an inserted leading digit takes
  // it, giving "102".
  int i = static_cast<int>(digits.size()) - 1;
  uint64_t carry = step;
  while (carry > 0) {
    if (i < 0) {
      digits.insert(digits.begin(), '0');
      i = 0;
    }
    uint64_t sum = static_cast<uint64_t>(digits[i] - '0') + carry % 10;
    carry = carry / 10 + sum / 10;
    digits[i] = static_cast<char>('0' + sum % 10);
    --i;
  }
  // Leading zeros go here; NextCode pads the result back to the old width.
  size_t nonZero = digits.find_first_not_of('0');
  return nonZero == std::string::npos ? "0" : digits.substr(nonZero);
}

// The caller must make sure that the pattern fits into text at `at`; nothing is checked here. A
// '?' stands for one byte, so a two-byte character needs two.
bool matchAt(std::string_view text, size_t at, std::string_view pattern, bool ignoreCase) {
  for (size_t k = 0; k < pattern.size(); ++k) {
    char p = pattern[k], t = text[at + k];
    if (p == '?') continue;
    if (ignoreCase ? lowerAscii(p) != lowerAscii(t) : p != t) return false;
  }
  return true;
}

}  // namespace

// --- Cuts -----------------------------------------------------------------------

std::string LeftBytesMbcs(std::string_view text, int n) {
  return cp949::leftBytes(text, clampCount(n));
}

std::string RightStr(std::string_view text, int n) {
  size_t count = clampCount(n);
  if (count >= text.size()) return std::string(text);
  size_t start = text.size() - count;
  // A cut inside a two-byte character moves forward, so the result can be a byte shorter than n.
  if (!cp949::isBoundary(text, start)) ++start;
  return std::string(text.substr(start));
}

std::string SubStr(std::string_view text, int from, int count) {
  if (from < 1 || count <= 0 || static_cast<size_t>(from) > text.size()) return {};
  size_t start = static_cast<size_t>(from) - 1;
  if (!cp949::isBoundary(text, start)) ++start;
  // The end is counted from `from`, not from the adjusted start, so a skipped half character
  // shortens the result. With "A" and two two-byte characters, from 3 and count 3 give just the
  // last character.
  size_t end = std::min(text.size(), static_cast<size_t>(from) - 1 + static_cast<size_t>(count));
  if (start >= end) return {};
  return cp949::leftBytes(text.substr(start), end - start);
}

std::string TrimStr(std::string_view text) {
  while (!text.empty() && isBlankOrControl(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && isBlankOrControl(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return std::string(text);
}

// --- Searching --------------------------------------------------------------------

int PosOf(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return 0;
  size_t at = cp949::find(text, pattern);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int StrPosFrom(std::string_view text, std::string_view pattern, int start) {
  // The sign of start chooses the case handling and its size the position: -3 searches from byte 3
  // ignoring ASCII case. Widening before the negation keeps the smallest int from overflowing.
  bool ignoreCase = start < 0;
  size_t from = static_cast<size_t>(start < 0 ? -static_cast<int64_t>(start) : start);
  if (from == 0 || from > text.size() || pattern.empty() || pattern.size() > 256) return 0;
  for (size_t at = from - 1; at + pattern.size() <= text.size(); ++at) {
    // Only character starts are tried, so a match cannot begin on a second byte.
    if (cp949::isBoundary(text, at) && matchAt(text, at, pattern, ignoreCase))
      return static_cast<int>(at) + 1;
  }
  return 0;
}

std::string StrBetween(std::string_view text, std::string_view openTag, std::string_view closeTag,
                       int& position) {
  // A position on the last byte is refused as well, since two tags need at least two bytes.
  if (position <= 0 || static_cast<size_t>(position) >= text.size() || openTag.empty() ||
      closeTag.empty()) {
    position = 0;
    return {};
  }
  size_t open = cp949::find(text, openTag, static_cast<size_t>(position) - 1);
  size_t close = open == std::string_view::npos
                     ? std::string_view::npos
                     : cp949::find(text, closeTag, open + openTag.size());
  if (close == std::string_view::npos) {
    position = 0;
    return {};
  }
  // Leaves position just behind the closing tag, so repeated calls walk the text: on "[a][b]" from
  // 1 they give "a" with position 4, "b" with 7, then an empty text with 0.
  position = static_cast<int>(close + closeTag.size()) + 1;
  size_t inner = open + openTag.size();
  return std::string(text.substr(inner, close - inner));
}

// --- Characters ---------------------------------------------------------------------

std::string RemoveChar(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  forEachChar(text, [&](size_t i, size_t len) {
    // A two-byte character is kept whole even when its second byte equals c.
    if (len == 2 || text[i] != c) out.append(text.substr(i, len));
  });
  return out;
}

std::string ReplaceChar(std::string_view text, char oldChar, char newChar) {
  std::string out(text);
  forEachChar(text, [&](size_t i, size_t len) {
    if (len == 1 && out[i] == oldChar) out[i] = newChar;
  });
  return out;
}

std::string ReplaceAll(std::string_view text, std::string_view oldPattern,
                       std::string_view newPattern) {
  // An empty pattern could not move `from` past a hit.
  if (oldPattern.empty()) return std::string(text);
  std::string out;
  size_t from = 0;
  for (size_t at; (at = cp949::find(text, oldPattern, from)) != std::string_view::npos;) {
    out.append(text.substr(from, at - from)).append(newPattern);
    // The search goes on in the original text behind the hit, so a newPattern that contains
    // oldPattern is not replaced again.
    from = at + oldPattern.size();
  }
  out.append(text.substr(from));
  return out;
}

std::string DigitsOnly(std::string_view text) {
  std::string out;
  for (char c : text)
    if (isDigit(c)) out += c;
  return out;
}

bool IsNumeric(std::string_view text) {
  // A sign, a decimal point or a padding blank makes the answer false, so padded fields need
  // trimming first.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c); });
}

bool StrIsDigit(char c) { return isDigit(c); }

bool IsBlankDate(std::string_view text) {
  std::string t = TrimStr(text);
  // ".  ." is what an unfilled "    .  .  " becomes after trimming.
  return t.empty() || t == ".  .";
}

// --- Padding and alignment ------------------------------------------------------------

std::string RepeatChar(char c, int n) { return std::string(clampCount(n), c); }

std::string Spaces(int n) { return RepeatChar(' ', n); }

std::string PadLeft(std::string_view text, int width, char c) {
  size_t w = clampCount(width);
  // A text already as wide as width comes back whole; nothing is cut here.
  std::string out(w > text.size() ? w - text.size() : 0, c);
  return out.append(text);
}

std::string FitRight(std::string_view text, int width, char c) {
  size_t w = clampCount(width);
  std::string out = cp949::leftBytes(text, w);
  // leftBytes may stop a byte early rather than split a character; the padding fills that byte
  // too, so the result is exactly width bytes.
  out.append(w - out.size(), c);
  return out;
}

std::string CenterText(std::string_view text, int width) {
  size_t w = clampCount(width);
  if (text.size() >= w) return std::string(text);
  // An odd blank goes to the right: "abc" in 6 gets one in front and two behind.
  std::string out((w - text.size()) / 2, ' ');
  out.append(text);
  out.append(w - out.size(), ' ');
  return out;
}

std::string PadInt(int64_t value, int width, char c) {
  return PadLeft(std::to_string(value), width, c);
}

std::string AlignRight(std::string_view text) {
  // The width is the length before trimming, so the field keeps its size: "12  " becomes "  12".
  return PadLeft(TrimStr(text), static_cast<int>(text.size()), ' ');
}

std::string ZerosToSpaces(std::string_view text) {
  std::string out(text);
  // The last character is left alone, so "0000" becomes "   0" and not a blank field.
  for (size_t i = 0; i + 1 < out.size() && out[i] == '0'; ++i) out[i] = ' ';
  return out;
}

std::string AlignRight10(std::string_view text) {
  // Blanking the zeros lets the trim remove them, so "0000012345" and "12345" give the same ten
  // bytes. A longer number is not cut.
  return PadLeft(TrimStr(ZerosToSpaces(text)), 10, ' ');
}

std::string ToFullWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  forEachChar(text, [&](size_t i, size_t len) {
    char c = text[i];
    if (len == 1 && (isDigit(c) || (c >= 'A' && c <= 'Z'))) {
      // The KS X 1001 full-width forms stand in row 0xA3 at the ASCII code plus 0x80: 'A' (0x41)
      // becomes A3 C1.
      out += static_cast<char>(0xA3);
      out += static_cast<char>(static_cast<unsigned char>(c) + 0x80);
    } else {
      out.append(text.substr(i, len));
    }
  });
  return out;
}

// --- Formats ----------------------------------------------------------------------------

std::string PhoneFormat(std::string_view phone) {
  std::string_view t = phone;
  while (!t.empty() && isBlankOrControl(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  if (t.size() < 4) return std::string(phone);
  std::string s(t);
  // Expects bare digits. Each branch brings the area part to three columns and a dash, which the
  // fixed offsets 7 and 8 below depend on.
  if (s.starts_with("02")) {
    s = " 02-" + s.substr(2);
  } else if (s[0] == '0' || s.size() >= 9) {
    s.insert(3, "-");
  } else {
    s = "   -" + s;
  }
  // Behind the four-byte prefix, 7 digits split 3-4, 8 split 4-4 and 9 split 4-5; other lengths
  // get no second dash. "0212345678" becomes " 02-12345678" and then " 02-1234-5678".
  if (s.size() == 11) {
    s.insert(7, "-");
  } else if (s.size() == 12 || s.size() == 13) {
    s.insert(8, "-");
  }
  return s;
}

std::string GroupThousands(std::string_view digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits still to come are a multiple of three: "1234567" gets one
    // before the 2 and one before the 5. A sign would count as a digit, so callers add it
    // afterwards.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string NumberMaskFormat(std::string_view value, std::string_view mask) {
  std::string digits = DigitsOnly(value);
  std::string m = TrimStr(mask);
  std::string out;  // built right to left, reversed at the end
  size_t left = digits.size();
  // Mask and digits are used up from the right, and the loop ends with the digits, so no separator
  // stands before the highest one: "1234" under "999,999" gives "1,234", later padded to 7.
  for (size_t k = m.size(); k > 0 && left > 0; --k) {
    char mc = m[k - 1];
    if (mc == '9') {
      out += digits[--left];
    } else if (mc == ',' || mc == '-' || mc == '.') {
      out += mc;
    }
  }
  std::reverse(out.begin(), out.end());
  // "12345" under "9,999" gets here with the 1 left over and becomes "12,345".
  if (left > 0) {
    // A value wider than its mask keeps every digit, grouped as a whole: the
    // mask's first group may be short ("9,999"), so its digits cannot simply
    // be put behind the grouped high digits.
    out = m.find(',') != std::string::npos ? GroupThousands(digits) : digits;
  }
  // DigitsOnly has dropped the sign, so it is read from the value itself and set before the
  // padding, directly against the digits.
  std::string_view v = value;
  while (!v.empty() && isBlankOrControl(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
  if (!v.empty() && v.front() == '-') out.insert(out.begin(), '-');
  return PadLeft(out, static_cast<int>(m.size()), ' ');
}

std::string CharMaskFormat(std::string_view value, std::string_view mask) {
  std::string out;
  size_t v = 0;
  // Stops with the value, so a partial entry gets no separators beyond its digits: "20240" under
  // "9999.99.99" gives "2024.0", and "2024" stays "2024".
  for (size_t k = 0; k < mask.size() && v < value.size(); ++k) {
    char mc = mask[k];
    if (mc == '9') {
      out += value[v++];
    } else if (mc == '.' || mc == '-' || mc == ':') {
      out += mc;
      // A separator already typed is consumed, so a formatted value passes through unchanged.
      // value[v] is in range because v has not moved since the loop test.
      if (value[v] == mc) ++v;
    }
  }
  return out;
}

std::string MaskFormat(std::string_view value, std::string_view mask) {
  return mask.find(",999") != std::string_view::npos ? NumberMaskFormat(value, mask)
                                                     : CharMaskFormat(value, mask);
}

std::string AmountFormat(std::string_view sample, double amount) {
  // llround takes halves away from zero, so -2.5 shows as -3. Of sample only the length counts, as
  // the least width.
  long long whole = std::llround(amount);
  std::string digits = std::to_string(whole < 0 ? -whole : whole);
  std::string text = (whole < 0 ? "-" : "") + GroupThousands(digits);
  return PadLeft(text, static_cast<int>(sample.size()), ' ');
}

namespace {

// The characters of `text` a loose conversion keeps, without a leading "+".
std::string looseNumberText(std::string_view text) {
  std::string kept;
  forEachChar(text, [&](size_t i, size_t len) {
    char c = text[i];
    if (len == 1 && (isDigit(c) || c == '+' || c == '-' || c == 'E' || c == 'e' || c == '.'))
      kept += c;
  });
  // std::from_chars does not accept a leading plus. Before a minus it is kept, so that "+-5" fails
  // to parse and gives 0.
  if (kept.starts_with('+') && kept.size() > 1 && kept[1] != '-') kept.erase(0, 1);
  return kept;
}

}  // namespace

int StrToIntLoose(std::string_view text) {
  const std::string s = looseNumberText(text);
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole kept text has to parse: "1,234" has lost its comma and gives 1234, while "12.5"
  // stops at the point and gives 0, as does a number too big for int.
  if (ec != std::errc() || end != s.data() + s.size()) return 0;
  return value;
}

int64_t StrToInt64Loose(std::string_view text) {
  const std::string s = looseNumberText(text);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // On overflow from_chars still runs past all the digits, so this test passes and the value is
  // clamped below, where StrToIntLoose answers 0.
  if (end != s.data() + s.size()) return 0;
  if (ec == std::errc::result_out_of_range)
    return s.starts_with('-') ? std::numeric_limits<int64_t>::min()
                              : std::numeric_limits<int64_t>::max();
  return ec == std::errc() ? value : 0;
}

// --- Codes and dates ------------------------------------------------------------------------

std::string MakeStampId(const QDateTime& now) {
  QDate d = now.date();
  QTime t = now.time();
  char buf[40];
  // The month as one hex digit keeps the width fixed, and the year's first three digits are cut
  // below: 2024-11-05 09:07:03 gives "2024B05090703", then "4B05090703". Two calls within one
  // second give the same id.
  std::snprintf(buf, sizeof buf, "%d%X%02d%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(),
                t.minute(), t.second());
  std::string s(buf);
  return s.size() > 3 ? s.substr(3) : std::string();
}

std::string MakeStampId() { return MakeStampId(QDateTime::currentDateTime()); }

std::string NormalizeYear(std::string_view oldDate) {
  if (oldDate.size() != 8) return std::string(oldDate);
  if (oldDate.starts_with("1999.")) return "1999." + std::string(oldDate.substr(5, 3)) + ".01";
  if (TrimStr(oldDate.substr(0, 2)).empty() || TrimStr(oldDate.substr(6, 2)).empty()) return {};
  // The two year characters are compared as text: "09.05.01" becomes "2009.05.01", while
  // "10.05.01" becomes "1910.05.01".
  return (oldDate.substr(0, 2) < "10" ? "20" : "19") + std::string(oldDate);
}

std::string NextCode(std::string_view code, int64_t step) {
  std::string t = TrimStr(code);
  if (t.empty()) return "1";
  // Only the digits at the end are counted and the text before them is carried over. The run keeps
  // its width but may outgrow it: "A099" and "A99" both step to "A100".
  size_t runStart = t.size();
  while (runStart > 0 && isDigit(t[runStart - 1])) --runStart;
  if (runStart == t.size()) {
    // Without digits at the end, a code with blanks around it has room for a "1" ("AB " gives
    // "AB1"); one that fills its field gives up its first character instead ("ABC" gives "BC1"),
    // so it does not grow.
    if (t.size() != code.size()) return t + "1";
    size_t first = cp949::isLeadByte(static_cast<unsigned char>(t[0])) && t.size() > 1 ? 2 : 1;
    return t.substr(first) + "1";
  }
  std::string run = t.substr(runStart);
  std::string counted;
  if (step >= 0) {
    counted = addDecimal(run, static_cast<uint64_t>(step));
  } else {  // counting down: the last 18 digits are counted, the rest kept
    // Eighteen digits fit into int64_t, so strtoll cannot overflow. A shorter run is counted
    // whole: "010" less 1 gives 9, padded below to "009".
    size_t keep = run.size() > 18 ? run.size() - 18 : 0;
    int64_t n = std::strtoll(run.c_str() + keep, nullptr, 10) + step;
    counted = run.substr(0, keep) + std::to_string(n);
  }
  return t.substr(0, runStart) + PadLeft(counted, static_cast<int>(run.size()), '0');
}

void StrOverwrite(std::string_view source, int sourcePos, std::string& target, int count,
                  int targetPos) {
  if (source.empty() || target.empty() || count <= 0 || sourcePos < 1 || targetPos < 1 ||
      static_cast<size_t>(sourcePos) > source.size() ||
      static_cast<size_t>(targetPos) > target.size())
    return;
  size_t from = static_cast<size_t>(sourcePos) - 1;
  size_t at = static_cast<size_t>(targetPos) - 1;
  // Limited by what source still has and target still holds, so target keeps its length; cutLength
  // then shortens the copy so that it does not end in half a character.
  size_t n = std::min({static_cast<size_t>(count), source.size() - from, target.size() - at});
  n = cp949::cutLength(source.substr(from), n);
  if (n == 0) return;
  // A target character whose first byte the copy keeps but whose second it
  // overwrites (or the reverse) would be left as a stray byte: blank it.
  bool headSplit = !cp949::isBoundary(target, at);
  // Both tests have to come before the first blank is written, since they read target's bytes as
  // they were.
  bool tailSplit = at + n < target.size() && !cp949::isBoundary(target, at + n);
  // Offset 0 is a character boundary, so a split head means at is at least 1.
  if (headSplit) target[at - 1] = ' ';
  if (tailSplit) target[at + n] = ' ';
  target.replace(at, n, source.substr(from, n));
}

// --- Numbers ----------------------------------------------------------------------------------

int64_t RoundToMultiple(int64_t a, int64_t b) {
  if (b <= 0) return a;
  // Division truncates toward zero and r takes the sign of a, so halves go away from zero: 25 to a
  // multiple of 10 has q 2, r 5 and gives 30, and -25 gives -30.
  int64_t q = a / b, r = a % b;
  if (r >= 0 ? 2 * r >= b : -2 * r >= b) q += (r >= 0 ? 1 : -1);
  return q * b;
}

// Cuts toward zero: -27 with b 10 gives -20. The test on b also keeps a zero from being divided
// by.
int64_t TruncToMultiple(int64_t a, int64_t b) { return b <= 0 ? a : (a / b) * b; }
