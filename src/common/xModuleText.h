// Text, number and date helpers shared by every window: cuts, searches,
// padding, masks, amounts, telephone numbers, number keys and codes.
//
// Texts are CP949 bytes in std::string; lengths and positions count bytes
// (a Hangul syllable takes two). No helper ever splits a double-byte
// character: a cut that would fall inside one stops before it, and
// single-byte operations (remove, replace, full-width) never touch the
// trail byte of a Hangul syllable, which can look like an ASCII letter.
// Positions are 1-based as the callers count them; 0 means "not found".
#pragma once

#include <QDateTime>
#include <cstdint>
#include <string>
#include <string_view>

// --- Cuts ---------------------------------------------------------------------
// The longest prefix of at most n bytes that does not split a double-byte
// character; the text itself when not longer than n; empty for n <= 0.
std::string LeftBytesMbcs(std::string_view text, int n);
// The first n bytes (same cut as LeftBytesMbcs).
inline std::string LeftStr(std::string_view text, int n) { return LeftBytesMbcs(text, n); }
// The last n bytes; one less when the n-th byte from the end is the trail
// byte of a double-byte character; the whole text when shorter.
std::string RightStr(std::string_view text, int n);
// count bytes from the 1-based position from, fewer at the end. A start
// inside a double-byte character moves to the next character; an end inside
// one stops before it. Empty for from < 1 or count <= 0.
std::string SubStr(std::string_view text, int from, int count);
// Without leading and trailing blanks and control characters.
std::string TrimStr(std::string_view text);

// --- Searching ------------------------------------------------------------------
// 1-based position of the first occurrence of pattern starting on a
// character boundary of text; 0 when absent or the pattern is empty.
int PosOf(std::string_view pattern, std::string_view text);
// 1-based position of pattern in text searching from the 1-based |start|.
// "?" in the pattern matches any one byte. A negative start ignores the case
// of Latin letters. 0 when nothing is found, when start is 0 or past the
// text, or when the pattern is empty or longer than 256 bytes. Matches start
// on character boundaries. Re-entrant.
int StrPosFrom(std::string_view text, std::string_view pattern, int start);
// The text between the first openTag found from the 1-based position and the
// next closeTag after it; position is then set just behind closeTag, so
// repeated calls walk successive tagged cells. REQUIRES nothing: when
// position is not above 0 and below the text's length, a tag is empty or
// either tag is not found, answers "" and sets position to 0.
std::string StrBetween(std::string_view text, std::string_view openTag, std::string_view closeTag,
                       int& position);

// --- Characters -----------------------------------------------------------------
// Every single-byte occurrence of c removed / replaced (double-byte
// characters are left whole).
std::string RemoveChar(std::string_view text, char c);
std::string ReplaceChar(std::string_view text, char oldChar, char newChar);
// Every occurrence of oldPattern (on character boundaries) replaced,
// case-sensitive. An empty oldPattern changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view oldPattern,
                       std::string_view newPattern);
// Only the digits "0".."9", in order.
std::string DigitsOnly(std::string_view text);
// True when text is not empty and every byte is a digit "0".."9".
bool IsNumeric(std::string_view text);
bool StrIsDigit(char c);
// True when text is empty after trimming or is an empty "YYYY.MM.DD" mask
// (".  ." once trimmed).
bool IsBlankDate(std::string_view text);

// --- Padding and alignment --------------------------------------------------------
// n copies of c; empty for n <= 0.
std::string RepeatChar(char c, int n);
std::string Spaces(int n);
// c put in front up to width bytes; never cut.
std::string PadLeft(std::string_view text, int width, char c);
// Padded on the right with c to width bytes, or cut to width (a cut that
// would split a double-byte character stops before it and pads with c, so
// the result is always exactly width bytes).
std::string FitRight(std::string_view text, int width, char c);
// (width - length) / 2 spaces in front, spaces behind up to width; a text
// not shorter than width is returned unchanged.
std::string CenterText(std::string_view text, int width);
// Decimal form of value padded on the left with c to width; never cut.
std::string PadInt(int64_t value, int width, char c);
// The trimmed text padded on the left with spaces to the untrimmed length.
std::string AlignRight(std::string_view text);
// Leading "0" characters turned into spaces; the last character is always kept.
std::string ZerosToSpaces(std::string_view text);
// A number key (width 10, right-aligned, no leading zeros) from a
// zero-filled or plain number text.
std::string AlignRight10(std::string_view text);
// Single-byte digits and capitals A..Z as their full-width double-byte forms
// (lead byte 0xA3, trail byte = character + 0x80); everything else unchanged.
std::string ToFullWidth(std::string_view text);

// --- Formats ------------------------------------------------------------------------
// A telephone number (digits, maybe blanks at the end) with dashes:
// 0212345678 -> " 02-1234-5678", 01012345678 -> "010-1234-5678",
// 1234567 -> "   -123-4567". Texts shorter than 4 are returned as given.
std::string PhoneFormat(std::string_view phone);
// Decimal digits with "," between groups of three ("1234567" -> "1,234,567").
std::string GroupThousands(std::string_view digits);
// Digits of value laid right-to-left into a numeric mask such as
// ",999,999,999" ("9" a digit; "," "-" "." copied), "-" in front for a
// negative value, padded on the left with spaces to the mask's length.
// A value with more digits than the mask has places is given whole, never
// cut (grouped by threes as a whole when the mask groups with ",").
std::string NumberMaskFormat(std::string_view value, std::string_view mask);
// Characters of value laid left-to-right into a mask such as "9999.99.99",
// "99:99" or "999-9999": "9" takes the next value character, "." "-" ":"
// write themselves (and skip the same character in the value, so a value
// already formatted keeps all its digits); other mask characters write
// nothing. Stops when the value runs out (no trailing literals).
std::string CharMaskFormat(std::string_view value, std::string_view mask);
// NumberMaskFormat for masks containing ",999", CharMaskFormat otherwise.
std::string MaskFormat(std::string_view value, std::string_view mask);
// amount rounded to a whole number (halves away from zero) with thousands
// separators, right-aligned in the sample's length (never cut).
std::string AmountFormat(std::string_view sample, double amount);
// Keeps digits, "+", "-", "E", "e" and "." and converts the rest as one
// decimal integer; 0 when nothing is left or the conversion fails
// ("12.5" -> 0, "1,234원" -> 1234, "-5" -> -5).
int StrToIntLoose(std::string_view text);
// The same for amounts typed into a field: 64 bits, and a number beyond them
// comes out at the nearest limit (never 0), so a field-width check refuses
// it instead of storing 0.
int64_t StrToInt64Loose(std::string_view text);

// --- Codes and dates ------------------------------------------------------------------
// Export-file stamp: year, month as one capital hex digit, then "ddhhnnss",
// with the first three characters dropped (5 Nov 2024 13:45:30 ->
// "4B05134530").
std::string MakeStampId(const QDateTime& now);
std::string MakeStampId();
// An old table's date text: 8-byte "YY.MM.DD" gets its century ("20" below
// "10", else "19"), blank years or days give "", "1999.MM?" becomes
// "1999.MM?.01"; texts of other lengths are returned unchanged.
std::string NormalizeYear(std::string_view oldDate);
// The code after code: the digit run at the end counted on by step and kept
// at its width (A0009 -> A0010, 0099 -> 0100, 99 -> 100, a number key
// "       123" -> "124"); an empty code gives "1"; a code without digits at
// the end loses its first character and gets "1" (ABC -> BC1) unless it had
// blanks around it, then it only gets "1". Runs of any length count on
// exactly (9999999999 -> 10000000000).
std::string NextCode(std::string_view code, int64_t step);
// Copies up to count bytes of source from its 1-based sourcePos over target
// from its 1-based targetPos. Never lengthens target. Nothing happens for
// empty texts, count <= 0 or positions beyond the ends. A double-byte
// character of source that would not fit is not copied; a double-byte
// character of target cut in half by the copy becomes a blank.
void StrOverwrite(std::string_view source, int sourcePos, std::string& target, int count,
                  int targetPos);

// --- Numbers --------------------------------------------------------------------------------
// The nearest multiple of b, halves away from zero (1450,100 -> 1500;
// -1450,100 -> -1500). a unchanged when b <= 0.
int64_t RoundToMultiple(int64_t a, int64_t b);
// (a / b) * b, truncated toward zero. a unchanged when b <= 0.
int64_t TruncToMultiple(int64_t a, int64_t b);
