// The reference orders of the index tests' table, and the checks of a
// cursor against them.
#include "IndexReference.h"

#include <algorithm>
#include <cstdio>

#include "platform/table/Expression.h"

namespace indexref {
namespace {

// The widths serve both layout() and pad(), so a generated text is as wide as its column and keys
// such as CODE+DAY join at fixed places.
constexpr int kCodeWidth = 6;
constexpr int kNameWidth = 12;
constexpr int kDayWidth = 8;
constexpr int kTmWidth = 4;
constexpr int kKindWidth = 2;

// Works in bytes and also cuts a longer text, which could split a double-byte character; the pools
// in this file hold only values that fit.
std::string pad(std::string s, int width) {
  s.resize(size_t(width), ' ');
  return s;
}

// An empty string counts as blank too.
bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The casts matter where char is signed: 0xB0 would otherwise be negative and fail the first
// comparison.
bool isLead(char c) { return uint8_t(c) >= 0x81 && uint8_t(c) <= 0xFE; }

// ASCII letters upper-cased; the trail byte of a double-byte character is
// left alone even where it reads as a small letter.
std::string upperCp949(std::string s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (isLead(s[i])) {
      // Steps over the trail byte, so "\x81\x61" stays as it is although 0x61 is 'a'. A lead byte
      // at the very end only moves i past the size and ends the loop.
      ++i;
    } else if (s[i] >= 'a' && s[i] <= 'z') {
      s[i] = char(s[i] - 'a' + 'A');
    }
  }
  return s;
}

// A number in a text form whose byte order is its numeric order, written
// here independently of the engine's own encoding.
constexpr int64_t kNumberBias = 1000000000000;
std::string numberRef(int64_t v) {
  char b[32];
  // The bias keeps the printed number from being negative and the zeros give one length: -500
  // becomes "00000000999999999500" and 1 becomes "00000001000000000001", which sort rightly as
  // text. This holds while v is not below -kNumberBias.
  std::snprintf(b, sizeof b, "%020lld", (long long)(v + kNumberBias));
  return b;
}

// Right-aligned text sorts by bytes, not by value: "     5" comes before "    -5", because a space
// is less than '-'. A number of more than six characters would lengthen the key.
std::string str6(int64_t v) {
  char b[32];
  std::snprintf(b, sizeof b, "%6lld", (long long)v);
  return b;
}

// The reference side of one tag: its definition, its key and its FOR
// condition computed from a row.
struct TagRef {
  xb::TagDef def;
  // Set when key() answers numberRef() text, which engineForm() must turn into the engine's own
  // number key before a seek or scope.
  bool numeric;
  std::string (*key)(const Row&);
  bool (*member)(const Row&);
};

bool everyRow(const Row&) { return true; }

// The order of this list is the tags' numbering: createTagged() builds them in this order and
// compareAllTags() expects the same numbers. The list is built once, so pointers into it stay
// valid.
const std::vector<TagRef>& refs() {
  static const std::vector<TagRef> all = {
      {{"CODEDAY", "CODE+DAY", "", false, false}, false,
       [](const Row& r) { return r.code + r.day; }, everyRow},
      {{"DAYTM", "DAY+TM", "", false, false}, false, [](const Row& r) { return r.day + r.tm; },
       everyRow},
      {{"QTYSTR", "STR(QTY,6)", "", false, false}, false, [](const Row& r) { return str6(r.qty); },
       everyRow},
      {{"UNAME", "UPPER(NAME)", "", false, false}, false,
       [](const Row& r) { return upperCp949(r.name); }, everyRow},
      {{"MONTH", "SUBSTR(DAY,1,6)", "", false, false}, false,
       [](const Row& r) { return r.day.substr(0, 6); }, everyRow},
      {{"KINDFOR", "KIND+CODE", "!DELETED() .AND. !EMPTY(KIND) .AND. AMT > 0", false, false},
       false, [](const Row& r) { return r.kind + r.code; },
       [](const Row& r) { return !r.deleted && !isBlank(r.kind) && r.amt > 0; }},
      {{"UCODE", "CODE", "", false, true}, false, [](const Row& r) { return r.code; }, everyRow},
      {{"DDAY", "DAY", "", true, false}, false, [](const Row& r) { return r.day; }, everyRow},
      {{"NAMT", "AMT", "", false, false}, true, [](const Row& r) { return numberRef(r.amt); },
       everyRow},
      {{"LFLAG", "FLAG", "", false, false}, false,
       [](const Row& r) { return std::string(r.flag ? "T" : "F"); }, everyRow},
  };
  return all;
}

// A key (or prefix) of the reference in the form seek() and setScope() take.
std::string engineForm(const TagRef& t, const std::string& refKey) {
  if (!t.numeric) return refKey;
  // Undoes numberRef(): "00000000999999999500" reads as 999999999500, less the bias -500. It needs
  // a whole key, as a shortened one would decode to another number; someKey() therefore never cuts
  // a numeric key.
  return xb::encodeNumberKey(double(std::stoll(refKey) - kNumberBias));
}

// Compares over the shorter of the two lengths, as seeks and scopes do.
int comparePrefix(const std::string& key, const std::string& prefix) {
  // An empty prefix equals every key, and "A" equals "A1    ". The bytes compare as unsigned, so
  // double-byte characters come after ASCII.
  const size_t n = std::min(key.size(), prefix.size());
  return key.compare(0, n, prefix, 0, n);
}

struct Entry {
  std::string key;
  uint32_t rec;
};

struct Bounds {
  std::string low, high;
};

// Both bounds are inclusive and count as prefixes: a high bound of "A" still takes in "A1    ".
// With low "AB" and high "A", keys that begin with "AB" fit both.
bool inside(const std::string& key, const Bounds& b) {
  return comparePrefix(key, b.low) >= 0 && comparePrefix(key, b.high) <= 0;
}

// The visible entries of tag `t` in its order, within `scope` when given.
std::vector<Entry> referenceOrder(const TagRef& t, const std::vector<Row>& rows,
                                  const Bounds* scope) {
  std::vector<Entry> entries;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Row numbers start at 1, so rows[0] is row 1. Deleted rows stay in for now, since they still
    // count when a unique tag picks its row.
    if (t.member(rows[i])) entries.push_back({t.key(rows[i]), uint32_t(i + 1)});
  }
  // Equal keys go by row number, which makes the order complete and puts the lowest row first for
  // the unique step.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.rec < b.rec;
  });
  if (t.def.unique) {
    // Keeps the lowest row of each key and must come before deleted rows go: if rows 2 and 5 share
    // a key and row 2 is deleted, row 2 stands for the key and is then dropped, so the key is not
    // shown at all.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                  entries.end());
  }
  std::erase_if(entries, [&](const Entry& e) {
    return rows[e.rec - 1].deleted || (scope && !inside(e.key, *scope));
  });
  // Reversing also turns equal keys round to descending row order, which compareEntries() evens
  // out with sortTies().
  if (t.def.descending) std::reverse(entries.begin(), entries.end());
  return entries;
}

// Runs of equal keys in ascending row order, for a descending tag whose
// equal keys may come either way.
void sortTies(std::vector<Entry>* entries) {
  // Only neighbours with equal keys are sorted among themselves, so a key out of its place stays
  // there and is still reported. Each run holds at least its first entry, so the loop moves on.
  for (auto run = entries->begin(); run != entries->end();) {
    auto end = std::find_if(run, entries->end(), [&](const Entry& e) { return e.key != run->key; });
    std::sort(run, end, [](const Entry& a, const Entry& b) { return a.rec < b.rec; });
    run = end;
  }
}

// A key with its non-printable bytes as hex, for a failure's text.
std::string shown(const std::string& key) {
  std::string out = "'";
  for (char c : key) {
    if (uint8_t(c) >= 0x20 && uint8_t(c) < 0x7F) {
      out += c;
    } else {
      char b[8];
      // Without the cast to uint8_t a signed char would widen to a number like FFFFFFB0 instead of
      // B0.
      std::snprintf(b, sizeof b, "\\x%02X", unsigned(uint8_t(c)));
      out += b;
    }
  }
  return out + "'";
}

// The checks below answer an empty string when all agrees and otherwise a text on the first
// difference. This gives a failed call the same form, and the text is not empty even when the
// status has no message.
std::string failed(const std::string& what, const xb::Status& s) {
  return what + " failed: " + s.message().toStdString();
}

// The reference key of row `rec` of `rows`, or a note when there is no such row.
std::string keyOfRow(const TagRef& t, const std::vector<Row>& rows, uint32_t rec) {
  // The cursor may stand on a number outside `rows`; the note then goes into the failure text
  // instead of an access past the vector.
  if (rec < 1 || rec > rows.size()) return "<no row " + std::to_string(rec) + ">";
  return t.key(rows[rec - 1]);
}

// The lists are taken by value because ties may be sorted in them.
std::string compareEntries(const TagRef& t, std::vector<Entry> want, std::vector<Entry> got,
                           const std::string& what) {
  if (t.def.descending) {
    sortTies(&want);
    sortTies(&got);
  }
  // Runs to the longer list, so that entries missing at the end and entries too many are both
  // reported.
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const bool haveWant = i < want.size(), haveGot = i < got.size();
    // Row numbers are enough: the callers work out the keys of both lists from the same rows, so
    // equal rows have equal keys.
    if (haveWant && haveGot && want[i].rec == got[i].rec) continue;
    std::string text = t.def.name + " " + what + ": entry " + std::to_string(i + 1) + " of " +
                       std::to_string(want.size()) + " wanted ";
    text += haveWant ? "row " + std::to_string(want[i].rec) + " " + shown(want[i].key) : "the end";
    text += ", shown ";
    text += haveGot ? "row " + std::to_string(got[i].rec) + " " + shown(got[i].key) : "the end";
    text += " (" + std::to_string(got.size()) + " shown";
    if (haveWant) {
      // Tells a lost row from a misplaced one. With rows 1, 2, 3 wanted and 1, 3 shown, entry 2
      // wants row 2, and the text adds that row 2 is not shown.
      auto at = std::find_if(got.begin(), got.end(),
                             [&](const Entry& e) { return e.rec == want[i].rec; });
      text += at == got.end() ? "; row " + std::to_string(want[i].rec) + " not shown"
                              : "; row " + std::to_string(want[i].rec) + " shown as entry " +
                                    std::to_string(at - got.begin() + 1);
    }
    return text + ")";
  }
  return {};
}

// The rows of the current order walked top to bottom (`down`) or bottom
// to top (answered top-down).
std::string walked(xb::Table& t, const TagRef& tag, const std::vector<Row>& rows, bool down,
                   std::vector<Entry>* out) {
  out->clear();
  xb::Status s = down ? t.goTop() : t.goBottom();
  if (!s) return failed(down ? "goTop" : "goBottom", s);
  // A right walk gives at most one entry per row. The limit ends a walk that goes in a circle:
  // with 3 rows it is given up once 6 entries are collected.
  const size_t limit = rows.size() + 2;
  // Both ends are tested before an entry is taken. bof() counts only on the way up, so a flag
  // raised at the top does not cut short a walk down.
  while (!t.eof() && !(!down && t.bof())) {
    if (out->size() > limit) return tag.def.name + ": the walk does not end";
    out->push_back({keyOfRow(tag, rows, t.recNo()), t.recNo()});
    s = t.skip(down ? 1 : -1);
    if (!s) return failed("skip", s);
  }
  // Turned round so that both directions compare with the same wanted list.
  if (!down) std::reverse(out->begin(), out->end());
  return {};
}

std::string compareWalks(xb::Table& t, const TagRef& tag, const std::vector<Row>& rows,
                         const std::vector<Entry>& want, const std::string& what) {
  std::vector<Entry> got;
  // The way up uses goBottom() and skip(-1), which the way down does not touch.
  for (bool down : {true, false}) {
    std::string error = walked(t, tag, rows, down, &got);
    if (error.empty()) error = compareEntries(tag, want, got, what + (down ? " down" : " up"));
    if (!error.empty()) return error;
  }
  // Under a scope `want` holds only the entries inside it, so keyCount() is held to the scope as
  // well.
  const uint32_t count = t.keyCount();
  if (count != want.size()) {
    return tag.def.name + " " + what + ": keyCount " + std::to_string(count) + ", wanted " +
           std::to_string(want.size());
  }
  return {};
}

// A prefix of `key` of at most n bytes, ending on a character boundary.
std::string prefixOf(const std::string& key, size_t n) {
  size_t i = 0;
  while (i < key.size()) {
    // A character that would pass n is left out whole: of "\xB0\xA1" followed by 'A', n = 1 gives
    // nothing and n = 2 the first character.
    const size_t next = i + (isLead(key[i]) ? 2 : 1);
    if (next > n) break;
    i = next;
  }
  return key.substr(0, i);
}

// A key to seek or bound a scope with: a row's key, a prefix of one, a
// fresh value or, on the numeric key, a neighbour of a row's value.
std::string someKey(const TagRef& t, const std::vector<Row>& rows, std::mt19937& gen) {
  // One time in four a fresh row, often with a key the table lacks; always so when there are no
  // rows to pick from.
  const Row row = rows.empty() || gen() % 4 == 0 ? randomRow(gen) : rows[gen() % rows.size()];
  const std::string key = t.key(row);
  // One less, the same or one more than the amount, to land just beside a key; the cast keeps the
  // subtraction signed.
  if (t.numeric) return numberRef(row.amt + int64_t(gen() % 3) - 1);
  // The key must not be empty, as its size is a divisor below. Case 0 may give an empty prefix,
  // which matches every entry, case 1 may give the whole key, and three times in five the key is
  // taken whole.
  switch (gen() % 5) {
    case 0:
      return prefixOf(key, gen() % key.size());
    case 1:
      return prefixOf(key, 1 + gen() % key.size());
    default:
      return key;
  }
}

std::string checkSeek(xb::Table& t, const TagRef& tag, const std::vector<Row>& rows,
                      const std::vector<Entry>& visible, const std::string& key, bool soft,
                      const std::string& what) {
  // The first visible entry at or past the key in the tag's own direction; for a descending tag
  // that is the first one not greater than it.
  auto at = std::find_if(visible.begin(), visible.end(), [&](const Entry& e) {
    const int c = comparePrefix(e.key, key);
    return tag.def.descending ? c <= 0 : c >= 0;
  });
  const bool wantFound = at != visible.end() && comparePrefix(at->key, key) == 0;
  // A hard seek without a match must end at eof, a soft one on the next entry. With keys "A1" and
  // "B", seeking "A2" soft lands on "B" with found() false. Within a scope, eof is wanted when no
  // entry in it is left.
  const bool wantRow = wantFound || (soft && at != visible.end());
  const std::string seekText = tag.def.name + " " + what + " seek " + shown(key) +
                               (soft ? " soft" : " hard") + ": ";
  xb::Status s = t.seek(engineForm(tag, key), soft);
  if (!s) return failed(seekText, s);
  if (t.found() != wantFound) return seekText + (wantFound ? "not found" : "found");
  if (!wantRow) return t.eof() ? std::string() : seekText + "wanted eof, on row " +
                                                     std::to_string(t.recNo());
  if (t.eof()) return seekText + "eof, wanted row " + std::to_string(at->rec);
  const std::string landed = keyOfRow(tag, rows, t.recNo());
  // Of equal keys on a descending tag any may come first.
  const bool right = tag.def.descending ? landed == at->key : t.recNo() == at->rec;
  if (!right) {
    return seekText + "on row " + std::to_string(t.recNo()) + " " + shown(landed) +
           ", wanted row " + std::to_string(at->rec) + " " + shown(at->key);
  }
  return {};
}

std::string checkScope(xb::Table& t, const TagRef& tag, const std::vector<Row>& rows,
                       std::mt19937& gen, const Effort& effort) {
  // Braces evaluate from left to right, so the same seed draws the same bounds.
  Bounds b{someKey(tag, rows, gen), someKey(tag, rows, gen)};
  // Now and then the bounds the wrong way round: an empty scope.
  if (gen() % 6 != 0 && b.high < b.low) std::swap(b.low, b.high);
  const std::string what = "scope " + shown(b.low) + ".." + shown(b.high);
  t.setScope(engineForm(tag, b.low), engineForm(tag, b.high));
  const std::vector<Entry> want = referenceOrder(tag, rows, &b);
  std::string error = compareWalks(t, tag, rows, want, what);
  // The division drops the remainder: 6 seeks give 1 here, fewer than 4 give none.
  for (int i = 0; error.empty() && i < effort.seeks / 4; ++i) {
    error = checkSeek(t, tag, rows, want, someKey(tag, rows, gen), gen() % 2 == 0, what);
  }
  // Taken off after a failure too, so that the scope does not outlast this check.
  t.clearScope();
  return error;
}

// A unique tag after writes: its entries in key order, one per key, each
// a live member row, and counted as walked.
std::string checkUniqueAfterWrites(xb::Table& t, const TagRef& tag, const std::vector<Row>& rows) {
  std::vector<Entry> got;
  std::string error = walked(t, tag, rows, true, &got);
  if (!error.empty()) return error;
  for (size_t i = 0; i < got.size(); ++i) {
    const Row& row = rows[got[i].rec - 1];
    if (row.deleted || !tag.member(row)) {
      return tag.def.name + ": row " + std::to_string(got[i].rec) + " shown, not a live member";
    }
    // The comparison is strict, so two neighbours with the same key fail as well.
    const bool ordered = i == 0 || (tag.def.descending ? got[i - 1].key > got[i].key
                                                       : got[i - 1].key < got[i].key);
    if (!ordered) return tag.def.name + ": entry " + std::to_string(i + 1) + " out of order";
  }
  const uint32_t count = t.keyCount();
  if (count != got.size()) {
    return tag.def.name + ": keyCount " + std::to_string(count) + ", walked " +
           std::to_string(got.size());
  }
  return {};
}

std::string checkTag(xb::Table& t, int number, const TagRef& tag, const std::vector<Row>& rows,
                     std::mt19937& gen, const Effort& effort) {
  // The number and name are read back at once: a tag out of its place would otherwise be judged by
  // another tag's keys.
  t.setOrder(number);
  if (t.order() != number || t.orderName() != tag.def.name) {
    return "tag " + std::to_string(number) + " is " + t.orderName() + ", wanted " + tag.def.name;
  }
  // Such a tag gets no seeks or scopes either, since their wanted rows come from referenceOrder().
  if (tag.def.unique && !effort.rebuilt) return checkUniqueAfterWrites(t, tag, rows);
  const std::vector<Entry> want = referenceOrder(tag, rows, nullptr);
  std::string error = compareWalks(t, tag, rows, want, "order");
  for (int i = 0; error.empty() && i < effort.seeks; ++i) {
    error = checkSeek(t, tag, rows, want, someKey(tag, rows, gen), gen() % 2 == 0, "order");
  }
  for (int i = 0; error.empty() && i < effort.scopes; ++i) {
    error = checkScope(t, tag, rows, gen, effort);
  }
  return error;
}

// The pool must not be empty. The answer refers into the pool, so the pool has to outlive its use;
// the callers here pass static ones.
template <typename T>
const T& pick(const std::vector<T>& pool, std::mt19937& gen) {
  return pool[gen() % pool.size()];
}

std::string randomName(std::mt19937& gen) {
  // "\x81\x61": a double-byte character whose trail byte reads as 'a'.
  static const std::vector<std::string> parts = {"kim", "KIM", "Kim", "lee", "Lee", "park", "a",
                                                 "Z",   "\xB1\xE8", "\xC0\xCC", "\xB9\xDA",
                                                 "\x81\x61"};
  std::string name;
  for (int n = 1 + int(gen() % 3); n > 0; --n) {
    const std::string& part = pick(parts, gen);
    // Stops at a whole part, so that pad() never cuts a double-byte character. Three parts of four
    // bytes just fill the 12; longer or more parts would need this test.
    if (name.size() + part.size() > size_t(kNameWidth)) break;
    name += part;
  }
  return name;
}

// Only 50 different days, so that many rows share a key. Some, such as 20240231, are no real
// dates, which does no harm as DAY is a character field.
std::string randomDay(std::mt19937& gen) {
  static const std::vector<std::string> months = {"01", "02", "03", "06", "12"};
  static const std::vector<std::string> days = {"01", "02", "15", "28", "31"};
  return (gen() % 5 == 0 ? "2023" : "2024") + pick(months, gen) + pick(days, gen);
}

int64_t randomAmount(std::mt19937& gen) {
  static const std::vector<int64_t> pool = {0, 1, 1000, 2500, -500, -1, 999999, -99999};
  // The drawn half runs from -100000 to 999999, which fits the 7 places of AMT, sign included. The
  // cast comes first so that the subtraction can go below zero.
  return gen() % 2 == 0 ? pick(pool, gen) : int64_t(gen() % 1100000) - 100000;
}

int64_t randomQty(std::mt19937& gen) {
  static const std::vector<int64_t> pool = {0, 1, 5, -5, 10, -999, 9999};
  // From -999 to 9999, the whole range of the 4 places of QTY.
  return gen() % 2 == 0 ? pick(pool, gen) : int64_t(gen() % 10999) - 999;
}

// Sets field `f` (0..7 in layout order) of `row` to a fresh random value;
// now and then blank.
void randomField(Row* row, int f, std::mt19937& gen) {
  // The literals are split after a hex escape because the escape would otherwise take in the
  // following 'A' or digits as part of the number.
  static const std::vector<std::string> codes = {"A",  "A1",  "A12", "AB",     "B",       "B2",
                                                 "Z9", "007", "1",   "\xB0\xA1", "\xB0\xA1" "A",
                                                 "\xB3\xAA" "12"};
  static const std::vector<std::string> times = {"0900", "0930", "1200", "2359"};
  static const std::vector<std::string> kinds = {"A", "B", "\xB0\xA1"};
  // One time in eight; for the numbers blank means 0 and for the flag false.
  const bool blank = gen() % 8 == 0;
  switch (f) {
    case 0:
      row->code = pad(blank ? "" : pick(codes, gen), kCodeWidth);
      break;
    case 1:
      row->name = pad(blank ? "" : randomName(gen), kNameWidth);
      break;
    case 2:
      row->day = pad(blank ? "" : randomDay(gen), kDayWidth);
      break;
    case 3:
      row->tm = pad(blank ? "" : pick(times, gen), kTmWidth);
      break;
    case 4:
      row->amt = blank ? 0 : randomAmount(gen);
      break;
    case 5:
      row->qty = blank ? 0 : randomQty(gen);
      break;
    case 6:
      row->flag = !blank && gen() % 2 == 0;
      break;
    default:
      // Blank in about five of twelve draws, so that rows often fall outside KINDFOR's condition
      // and changes move them in and out of that tag.
      row->kind = pad(blank || gen() % 3 == 0 ? "" : pick(kinds, gen), kKindWidth);
      break;
  }
}

// Must match the cases of randomField(): a greater count would only draw KIND more often, a
// smaller one would leave the last fields unfilled.
constexpr int kFieldCount = 8;

// A field added to Row has to be added here too, or compareRows() will not notice it.
bool sameRow(const Row& a, const Row& b) {
  return a.code == b.code && a.name == b.name && a.day == b.day && a.tm == b.tm &&
         a.amt == b.amt && a.qty == b.qty && a.flag == b.flag && a.kind == b.kind &&
         a.deleted == b.deleted;
}

std::string rowText(const Row& r) {
  return shown(r.code) + " " + shown(r.name) + " " + shown(r.day) + " " + shown(r.tm) + " " +
         std::to_string(r.amt) + " " + std::to_string(r.qty) + (r.flag ? " T " : " F ") +
         shown(r.kind) + (r.deleted ? " deleted" : "");
}

}  // namespace

xb::Layout layout() {
  return {{"CODE", 'C', kCodeWidth, 0}, {"NAME", 'C', kNameWidth, 0}, {"DAY", 'C', kDayWidth, 0},
          {"TM", 'C', kTmWidth, 0},     {"AMT", 'N', 7, 0},           {"QTY", 'N', 4, 0},
          {"FLAG", 'L', 1, 0},          {"KIND", 'C', kKindWidth, 0}};
}

// Copied once from refs() in the same order, so the place in this list plus one is the tag's
// number when all are made.
const std::vector<xb::TagDef>& tags() {
  static const std::vector<xb::TagDef> all = [] {
    std::vector<xb::TagDef> defs;
    for (const TagRef& t : refs()) defs.push_back(t.def);
    return defs;
  }();
  return all;
}

xb::Status createTagged(const std::filesystem::path& dbf, bool withUnique) {
  xb::Status s = xb::createTable(dbf, layout(), 10);
  if (!s) return s;
  xb::Table t;
  s = t.open(dbf, xb::OpenMode::Exclusive);
  // A failed open or tag ends the loop, and its status is the answer.
  for (size_t i = 0; s && i < tags().size(); ++i) {
    // Leaving out a unique tag moves the later ones up by one number; compareAllTags() must then
    // be called with the same withUnique.
    if (withUnique || !tags()[i].unique) s = t.indexTag(tags()[i]);
  }
  return s;
}

Row blankRow() {
  Row r;
  r.code = pad("", kCodeWidth);
  r.name = pad("", kNameWidth);
  r.day = pad("", kDayWidth);
  r.tm = pad("", kTmWidth);
  r.kind = pad("", kKindWidth);
  return r;
}

// Fills every field but leaves the deleted mark as blankRow() gives it.
Row randomRow(std::mt19937& gen) {
  Row row = blankRow();
  for (int f = 0; f < kFieldCount; ++f) randomField(&row, f, gen);
  return row;
}

// The same field may be drawn twice or get the value it had, so the row can come out unchanged.
void changeSomeFields(Row* row, std::mt19937& gen) {
  for (int n = 1 + int(gen() % 3); n > 0; --n) randomField(row, int(gen() % kFieldCount), gen);
}

// Sets only the fields that differ, so `before` must be what the record holds now; a wrong one
// makes a needed write look unnecessary. The deleted mark is not written, and locking and
// committing are left to the caller.
xb::Status writeRow(xb::Table& t, const Row& row, const Row& before) {
  xb::Status s;
  // Both helpers do nothing once s has failed, so the first error is the one answered.
  auto text = [&](const char* field, const std::string& value, const std::string& was) {
    if (s && value != was) s = t.setString(field, value);
  };
  auto number = [&](const char* field, int64_t value, int64_t was) {
    if (s && value != was) s = t.setInt(field, value);
  };
  text("CODE", row.code, before.code);
  text("NAME", row.name, before.name);
  text("DAY", row.day, before.day);
  text("TM", row.tm, before.tm);
  number("AMT", row.amt, before.amt);
  number("QTY", row.qty, before.qty);
  if (s && row.flag != before.flag) s = t.setBool("FLAG", row.flag);
  text("KIND", row.kind, before.kind);
  return s;
}

Row currentRow(const xb::Table& t) {
  Row row;
  row.code = t.getString("CODE");
  row.name = t.getString("NAME");
  row.day = t.getString("DAY");
  row.tm = t.getString("TM");
  row.amt = t.getInt("AMT");
  row.qty = t.getInt("QTY");
  row.flag = t.getBool("FLAG");
  row.kind = t.getString("KIND");
  row.deleted = t.deleted();
  return row;
}

xb::Status readRows(xb::Table& t, std::vector<Row>* rows) {
  rows->clear();
  // The count is read once, so rows appended during the reading are not included. Deleted rows are
  // read too, which keeps rows[r - 1] equal to row r; after a failure the vector holds only the
  // rows before it.
  const uint32_t count = t.recCount();
  for (uint32_t r = 1; r <= count; ++r) {
    xb::Status s = t.goTo(r);
    if (!s) return s;
    rows->push_back(currentRow(t));
  }
  return xb::Status::ok();
}

// Stops at the first difference; a row that only one side has is shown as "none" on the other.
std::string compareRows(const std::vector<Row>& want, const std::vector<Row>& got) {
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    if (i < want.size() && i < got.size() && sameRow(want[i], got[i])) continue;
    return "row " + std::to_string(i + 1) + " wanted " +
           (i < want.size() ? rowText(want[i]) : "none") + ", read " +
           (i < got.size() ? rowText(got[i]) : "none");
  }
  return {};
}

// `rows` must be the table's rows as they are now, in row order, since every wanted key and
// position comes from them; a write in between would show up as an index error.
std::string compareAllTags(xb::Table& t, const std::vector<Row>& rows, std::mt19937& gen,
                           const Effort& effort) {
  std::vector<const TagRef*> made;
  for (const TagRef& ref : refs()) {
    // Drops the same tags createTagged() leaves out, so that position i again matches tag number i
    // + 1.
    if (effort.withUnique || !ref.def.unique) made.push_back(&ref);
  }
  if (t.tagCount() != int(made.size())) {
    return "the table shows " + std::to_string(t.tagCount()) + " tags";
  }
  std::string error;
  for (size_t i = 0; error.empty() && i < made.size(); ++i) {
    error = checkTag(t, int(i + 1), *made[i], rows, gen, effort);
  }
  // Done after a failure as well: the table is left without a scope and in order 0, though on
  // another row than before.
  t.clearScope();
  t.setOrder(0);
  return error;
}

}  // namespace indexref
