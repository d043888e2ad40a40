// The shared "highest + 1" allocator of number keys.
#include "data/units/NumberAllocator.h"

#include <algorithm>
#include <optional>

#include "platform/CodePage.h"

namespace data {

namespace {

constexpr size_t kMaxDigits = 18;  // stays within int64

// The number a key holds; none for a blank or non-numeric key.
std::optional<int64_t> numberOf(std::string_view key) {
  const size_t first = key.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t last = key.find_last_not_of(' ');
  std::string_view digits = key.substr(first, last - first + 1);
  // Eighteen nines stay below the int64 limit of about 9.22 * 10^18, so the loop below cannot
  // overflow. A longer key counts as holding no number.
  if (digits.size() > kMaxDigits) return std::nullopt;
  int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A tag whose key is exactly `field` over every row; 0 when none.
int tagOnField(const xb::Table& t, std::string_view field) {
  const std::string wanted = cp949::upperAscii(field);
  // Tags count from 1, which leaves 0 free for "none". A tag with a condition is passed over
  // because it may leave out the row with the highest number.
  for (int i = 1; i <= t.tagCount(); ++i) {
    const xb::TagDef& tag = t.tag(i);
    if (tag.condition.empty() && cp949::upperAscii(tag.key) == wanted) return i;
  }
  return 0;
}

// Walks from the tag's high end towards its low end until a key holds a
// number: keys sort as text, so a stray non-numeric key may sort above.
xb::Status highestByTag(xb::Table& t, int tag, std::string_view field, int64_t* highest) {
  t.setOrder(tag);
  const bool descending = t.tag(tag).descending;
  xb::Status s = descending ? t.goTop() : t.goBottom();
  // With keys "  9", " 10" and "ABC" in an ascending tag, the walk starts at "ABC", steps back
  // once and stops at 10. When no key holds a number, *highest keeps the caller's value.
  while (s && !t.eof() && !t.bof()) {
    if (std::optional<int64_t> n = numberOf(t.getString(field))) {
      *highest = *n;
      return xb::Status::ok();
    }
    s = t.skip(descending ? 1 : -1);
  }
  return s;
}

// Record order tells nothing about the numbers, so every row the cursor shows is read and the
// maximum kept.
xb::Status highestByScan(xb::Table& t, std::string_view field, int64_t* highest) {
  t.setOrder(0);
  xb::Status s = t.goTop();
  for (; s && !t.eof(); s = t.skip(1)) {
    if (std::optional<int64_t> n = numberOf(t.getString(field))) *highest = std::max(*highest, *n);
  }
  return s;
}

}  // namespace

xb::Status nextNumber(xb::Table& t, std::string_view keyField, std::string* number) {
  const int index = t.fieldIndex(keyField);
  if (index < 0) {
    return xb::Status::error(xb::StatusCode::NotFound,
                             QStringLiteral("필드가 없습니다: %1").arg(cp949::toQString(keyField)));
  }
  const size_t width = size_t(t.layout()[size_t(index)].width);
  const int savedOrder = t.order();
  const std::string savedFilter = t.filter();
  // A filter or scope left on could hide the row with the highest number, and a number already in
  // use would be given out again.
  xb::Status s = t.setFilter("");
  t.clearScope();
  int64_t highest = 0;
  if (s) {
    const int tag = tagOnField(t, keyField);
    s = tag ? highestByTag(t, tag, keyField, &highest) : highestByScan(t, keyField, &highest);
  }
  t.setOrder(savedOrder);
  // The filter is put back even after a failed look, but its own error is reported only when
  // nothing failed earlier.
  if (xb::Status f = t.setFilter(savedFilter); s && !f) s = f;
  if (!s) return s;
  // With a highest of 41 and a width of 10 this gives eight blanks and "42"; a table without
  // numbers starts at 1. After 9999999999 the eleven digits no longer fit, and the call fails.
  const std::string digits = std::to_string(highest + 1);
  if (digits.size() > width) {
    return xb::Status::error(
        xb::StatusCode::InvalidArgument,
        QStringLiteral("더 이상 번호를 만들 수 없습니다: %1 의 번호가 %2 자리를 넘습니다. (%3)")
            .arg(cp949::toQString(keyField))
            .arg(width)
            .arg(cp949::toQString(t.path().filename().string())));
  }
  *number = std::string(width - digits.size(), ' ') + digits;
  return xb::Status::ok();
}

// The lock comes before the look and is still held on success, so no other PC can read the same
// highest number before this row is in. A failure skips the remaining steps, though *number may
// already be set by then.
xb::Status appendNumbered(xb::Table& t, std::string_view keyField, std::string* number) {
  xb::Status s = t.lockTable();
  if (s) s = nextNumber(t, keyField, number);
  if (s) s = t.appendBlank();
  if (s) s = t.setString(keyField, *number);
  if (!s) {
    t.discard();
    (void)t.unlock();
  }
  return s;
}

namespace {

// A day does not hold this many codes; past it something is wrong.
constexpr int kMostClaimTries = 100000;

std::string rightTrimmed(std::string text) {
  // For a text of blanks only, find_last_not_of() gives npos, and npos + 1 wraps to 0, so the
  // whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Calls `visit` with the code of every live row of `src` in `scope` (every
// row holding `code` when the source has no scope field) until it says stop.
xb::Status visitCodes(const CodeSource& src, std::string_view scope, std::string_view code,
                      const std::function<bool(const std::string&)>& visit) {
  xb::Table& t = *src.table;
  const int savedOrder = t.order();
  const bool byScope = *src.scopeField != '\0';
  const std::string_view keyField = byScope ? std::string_view(src.scopeField) : src.codeField;
  const int keyIndex = t.fieldIndex(keyField);
  if (keyIndex < 0 || !t.setOrder(src.tag)) {
    t.setOrder(savedOrder);
    return xb::Status::error(xb::StatusCode::NotFound,
                             QStringLiteral("번호 색인(%1)이 없습니다. (%2)")
                                 .arg(QString::fromLatin1(src.tag),
                                      cp949::toQString(t.path().filename().string())));
  }
  const size_t width = size_t(t.layout()[size_t(keyIndex)].width);
  // The key is padded with blanks to the field's width to equal the stored text in the comparison
  // below; max() keeps a longer key from being cut to one that matches other rows.
  std::string key(byScope ? scope : code);
  key.resize(std::max(width, key.size()), ' ');
  t.clearScope();
  xb::Status s = t.seek(key, false);
  // Equal keys stand together in the tag, so the first different key ends the walk. A seek that
  // finds nothing is no error: the loop is not entered. After `visit` says stop, the skip still
  // runs once before the loop ends.
  for (bool more = true; s && more && t.found() && !t.eof() && t.getString(keyField) == key;
       s = t.skip()) {
    more = visit(rightTrimmed(t.getString(src.codeField)));
  }
  t.setOrder(savedOrder);
  return s;
}

}  // namespace

xb::Status highestCodeInScope(const std::vector<CodeSource>& sources, std::string_view scope,
                              std::string* highest) {
  highest->clear();
  for (const CodeSource& src : sources) {
    if (*src.scopeField == '\0') continue;
    xb::Status s = visitCodes(src, scope, {}, [&](const std::string& c) {
      // Codes compare as text, so "010" is above "009" but "10" is below "9": the result is the
      // largest number only among codes of equal length.
      if (c > *highest) *highest = c;
      return true;
    });
    if (!s) return s;
  }
  return xb::Status::ok();
}

xb::Status claimCodeInScope(const std::vector<CodeSource>& sources, std::string_view scope,
                            std::string wanted, size_t width,
                            const std::function<std::string(const std::string&)>& next,
                            const QString& what, std::string* code) {
  std::string candidate = rightTrimmed(std::move(wanted));
  // The count also ends the search when `next` keeps returning codes that are held, for instance
  // by going round in a circle.
  for (int i = 0; i < kMostClaimTries && candidate.size() <= width; ++i) {
    bool held = false;
    for (const CodeSource& src : sources) {
      // Both sides are right-trimmed, so padding does not matter. If the sources hold "005" and
      // "006" and `next` counts up, a wanted "005" is tried, then "006", and "007" is taken.
      xb::Status s = visitCodes(src, scope, candidate, [&](const std::string& c) {
        held = c == candidate;
        return !held;
      });
      if (!s) return s;
      if (held) break;
    }
    if (!held) {
      *code = candidate;
      return xb::Status::ok();
    }
    candidate = rightTrimmed(next(candidate));
  }
  return xb::Status::error(xb::StatusCode::InvalidArgument,
                           QStringLiteral("더 이상 사용할 수 있는 %1이(가) 없습니다.").arg(what));
}

}  // namespace data
