// Texts the entry panels derive before a save.
#include "books/books/EntryTexts.h"

#include <QDate>
#include <limits>
#include <vector>

#include "common/xModule.h"

namespace books {

// Turns typed text into the fixed forms used for saving. Dates are strict: dotParts() splits them,
// datePart() accepts only digits, and a calendar or range check follows, with nullopt for anything
// refused. Amounts are lenient: typedAmount() skips what is not a digit, and cashKind() relies on
// it. The day message contains a %1 to be filled in before it is shown.
const char* const kBadDayMessage =
    "일자가 올바르지 않습니다. 해당 월의 일자(01 ~ %1)를 입력하십시오.\r저장하지 않았습니다.";
const char* const kBadDateMessage =
    "날짜가 올바르지 않습니다. (예: 2024.05.03)\r저장하지 않았습니다.";

namespace {

// A part of a date: trimmed, digits only, padded to `width`; none when it
// holds anything else or is longer.
std::optional<int> datePart(std::string_view part, size_t width) {
  const std::string t = TrimStr(part);
  // The length limit also keeps v from overflowing, as the widths used are 2 and 4.
  if (t.empty() || t.size() > width) return std::nullopt;
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string two(int v) { return PadInt(v, 2, '0'); }

std::vector<std::string_view> dotParts(std::string_view text) {
  std::vector<std::string_view> parts;
  // The views point into the caller's text. A trailing dot yields an empty last part, which
  // datePart() refuses.
  for (size_t dot; (dot = text.find('.')) != std::string_view::npos; text.remove_prefix(dot + 1))
    parts.push_back(text.substr(0, dot));
  parts.push_back(text);
  return parts;
}

}  // namespace

std::optional<std::string> cashDay(std::string_view typed, int year, int month) {
  const std::optional<int> day = datePart(typed, 2);
  // QDate reports 0 days for an invalid month, so every day is then refused.
  if (!day || *day < 1 || *day > QDate(year, month, 1).daysInMonth()) return std::nullopt;
  return two(*day);
}

std::optional<std::string> fittedDate(std::string_view typed) {
  // A mask holding only dots and blanks counts as empty, not as an error.
  if (TrimStr(RemoveChar(std::string(typed), '.')).empty()) return std::string();
  const std::vector<std::string_view> parts = dotParts(typed);
  if (parts.size() != 3) return std::nullopt;
  const auto y = datePart(parts[0], 4), m = datePart(parts[1], 2), d = datePart(parts[2], 2);
  // The parts are tested before they are dereferenced. The lower limit refuses short years such as
  // "24".
  if (!y || !m || !d || !QDate(*y, *m, *d).isValid() || *y < 1000) return std::nullopt;
  return PadInt(*y, 4, '0') + "." + two(*m) + "." + two(*d);
}

std::optional<std::string> fittedMonth(std::string_view typed) {
  if (TrimStr(RemoveChar(std::string(typed), '.')).empty()) return std::string();
  const std::vector<std::string_view> parts = dotParts(typed);
  if (parts.size() != 2) return std::nullopt;
  const auto y = datePart(parts[0], 4), m = datePart(parts[1], 2);
  if (!y || !m || *y < 1000 || *m < 1 || *m > 12) return std::nullopt;
  return PadInt(*y, 4, '0') + "." + two(*m);
}

std::string bankKey(const std::string& typed) {
  std::string key = TrimStr(typed);
  // Longer names are kept whole, not cut to 18 bytes.
  if (key.size() < 18) key.resize(18, ' ');
  return key;
}

const char* cashKind(const std::string& expenseText) {
  return typedAmount(expenseText) > 0 ? "지출" : "수입";
}

int64_t typedAmount(std::string_view text) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  bool negative = false;
  bool digits = false;
  int64_t value = 0;
  for (char c : text) {
    // A minus counts only before the first digit: "-1,200" gives -1200, but "1-2" gives 12.
    if (c == '-' && !digits) negative = true;
    if (c < '0' || c > '9') continue;
    digits = true;
    // Tested before multiplying, so value * 10 + 9 still fits. Saturating at kMax also lets the
    // result be negated without overflow.
    if (value > (kMax - 9) / 10) {
      value = kMax;
      break;
    }
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace books
