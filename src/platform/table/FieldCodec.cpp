// Field encodings of a raw row.
#include "platform/table/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/CodePage.h"

namespace xb::field {

namespace {

// Builds the refusal message with the text that was tried, the field's name and its width, so the
// operator sees which value was too long for which field.
Status doesNotFit(const FieldDef& f, const std::string& text) {
  return Status::error(
      StatusCode::InvalidArgument,
      QStringLiteral("값 %1 은(는) 필드 %2 (길이 %3)에 들어가지 않습니다.")
          .arg(QString::fromLatin1(text.c_str()), QString::fromLatin1(f.name.c_str()))
          .arg(f.width));
}

// The width check comes before the first write, so a refused value leaves the row's old bytes
// whole. Otherwise the field is blanked and the text laid against its right edge: "42" in a width
// of 5 starts at offset + 3, behind three blanks.
Status putFormatted(char* row, uint32_t offset, const FieldDef& f, const std::string& text) {
  if (text.size() > size_t(f.width)) return doesNotFit(f, text);
  std::memset(row + offset, ' ', size_t(f.width));
  std::memcpy(row + offset + f.width - text.size(), text.data(), text.size());
  return Status::ok();
}

}  // namespace

// Drops trailing NUL bytes as well as blanks. Leading and inner blanks stay, and a field of
// nothing but padding gives an empty string.
std::string trimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

void putText(char* row, uint32_t offset, const FieldDef& f, std::string_view text) {
  size_t n = cp949::cutLength(text, size_t(f.width));
  // The whole width is blanked first, so a shorter text leaves no tail of the previous one. Unlike
  // numbers, text that is too long is cut and not refused.
  std::memset(row + offset, ' ', size_t(f.width));
  std::copy_n(text.data(), n, row + offset);  // text may be empty with no data
}

// A number refused that spells this many characters is told as too large,
// not digit by digit (1e300 spells 301).
constexpr size_t kLongestToldNumber = 24;

// Formats twice: a dry run measures the text, then a buffer of just that size is filled.
// putFormatted() decides whether it fits.
Status putNumber(char* row, uint32_t offset, const FieldDef& f, double value) {
  if (!std::isfinite(value))
    return doesNotFit(f, std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
  const int length = std::snprintf(nullptr, 0, "%.*f", f.decimals, value);
  // Both conditions must hold: 12 characters for a width of 10 go on to putFormatted(), whose
  // refusal shows the digits, while 301 characters are refused here without them.
  if (length > f.width && size_t(length) > kLongestToldNumber) {
    return Status::error(StatusCode::InvalidArgument,
                         QStringLiteral("너무 큰 값은 필드 %1 (길이 %2)에 들어가지 않습니다.")
                             .arg(QString::fromLatin1(f.name.c_str()))
                             .arg(f.width));
  }
  // One byte more than the text, because snprintf() ends it with a NUL; pop_back() takes that byte
  // off again.
  std::string text(size_t(std::max(length, 0)) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", f.decimals, value);
  text.pop_back();
  // Rounding can leave a sign on nothing: -0.001 with two decimals is spelt "-0.00", made only of
  // '-', '0' and '.', and is stored as "0.00".
  if (text == "-0" || text.find_first_not_of("-0.") == std::string::npos) {
    if (!text.empty() && text[0] == '-') text.erase(0, 1);  // no negative zero
  }
  return putFormatted(row, offset, f, text);
}

Status putInteger(char* row, uint32_t offset, const FieldDef& f, int64_t value) {
  // With decimals an integer must be spelt as any other number of the field: 5 with two decimals
  // is stored as "5.00". Without them its digits are written directly, with no trip through a
  // double.
  if (f.decimals > 0) return putNumber(row, offset, f, double(value));
  return putFormatted(row, offset, f, std::to_string(value));
}

void putLogical(char* row, uint32_t offset, const FieldDef& f, bool value) {
  (void)f;
  // Writes a single byte, whatever the field's width.
  row[offset] = value ? 'T' : 'F';
}

double number(std::string_view raw) {
  // Whole numbers, the usual content, without a copy or strtod(); up to 15
  // digits a double holds them exactly, as strtod() would give them.
  size_t i = raw.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = raw[i] == '-';
  size_t digits = 0;
  int64_t whole = 0;
  for (i += negative; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i, ++digits) {
    whole = whole * 10 + (raw[i] - '0');
  }
  // The short way counts only when nothing but blanks follows the digits: "  42 " ends here as 42,
  // while "12.50" stops at the point and goes on to strtod().
  if (digits > 0 && digits <= 15 && raw.find_first_not_of(' ', i) == std::string_view::npos) {
    return negative ? -double(whole) : double(whole);
  }
  // strtod() needs a terminating NUL, which a view into the row does not have, hence the copy.
  std::string text(raw);
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  if (*p == '\0') return 0;
  char* end = nullptr;
  double v = std::strtod(p, &end);
  // No number at the start reads as 0; a number followed by other text keeps its value, so "12x"
  // reads as 12.
  if (end == p) return 0;
  return v;
}

// Only the first byte decides; a blank or any other letter reads as false.
bool logical(std::string_view raw) {
  if (raw.empty()) return false;
  char c = raw[0];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

}  // namespace xb::field
