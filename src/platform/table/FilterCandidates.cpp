// The candidates of a filter, from the keys of the tags that serve it.
#include "platform/table/FilterCandidates.h"

#include <algorithm>
#include <string>

#include "platform/CodePage.h"
#include "platform/table/expr/Functions.h"
#include "platform/table/index/TagCursor.h"
#include "platform/table/index/nsx/NsxLayout.h"

namespace xb {
namespace {

// Looking up more rows than this share of the table is no cheaper than
// reading them all.
constexpr uint32_t kMostCandidatesShare = 8;

const FieldDef* fieldAt(const DbfHeader& header, int offset) {
  for (size_t i = 0; i < header.fields.size(); ++i)
    if (int(header.offsets[i]) == offset) return &header.fields[i];
  return nullptr;
}

// Whether a key (at least as wide as the bounds) lies in `range`.
bool inRange(std::string_view key, const KeyRange& range) {
  return key >= range.low && key.substr(0, range.high.size()) <= range.high;
}

// The text every value in `range` begins with.
std::string_view commonStart(const KeyRange& range) {
  if (range.low.empty() || range.high.empty()) return {};
  const auto differ = std::mismatch(range.low.begin(), range.low.end(), range.high.begin(),
                                    range.high.end());
  return std::string_view(range.low).substr(0, size_t(differ.first - range.low.begin()));
}

// Whether every value in `range` holds a byte EMPTY() does not take for
// blank: one beginning above the blanks, or with such a byte in the text
// all of them begin with.
bool neverEmpty(const KeyRange& range) {
  if (!range.low.empty() && static_cast<unsigned char>(range.low[0]) > ' ') return true;
  const std::string_view start = commonStart(range);
  return !std::all_of(start.begin(), start.end(), expr::isBlank);
}

// One condition of a tag (spaces taken out, upper-cased) holds every row
// whose field `field` holds a value in `range`.
bool conditionHolds(std::string_view part, const FieldDef& field, const KeyRange& range) {
  if (part == "!DELETED()") return true;
  if (part == "!EMPTY(" + field.name + ")") return neverEmpty(range);
  for (const char* trim : {"LEN(TRIM(", "LEN(RTRIM("}) {
    const std::string lead = trim + field.name + "))>";
    if (!part.starts_with(lead)) continue;
    const std::string_view digits = part.substr(lead.size());
    if (digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    const std::string_view start = commonStart(range);
    return start.find_last_not_of(' ') + 1 > size_t(std::stoi(std::string(digits)));
  }
  return false;
}

bool conditionAdmits(const std::string& condition, const FieldDef& field, const KeyRange& range) {
  std::string plain;
  for (char c : cp949::upperAscii(condition))
    if (c != ' ') plain += c;
  for (size_t at; (at = plain.find(".NOT.")) != std::string::npos;) plain.replace(at, 5, "!");
  if (plain.empty()) return true;
  for (size_t from = 0;;) {
    const size_t to = plain.find(".AND.", from);
    if (!conditionHolds(std::string_view(plain).substr(from, to - from), field, range))
      return false;
    if (to == std::string::npos) return true;
    from = to + 5;
  }
}

const TagRuntime* servingTag(const TableState& st, const KeyRange& range) {
  const FieldDef* field = fieldAt(st.header(), range.field.offset);
  if ((range.low.empty() && range.high.empty()) || !field || field->type != 'C') return nullptr;
  for (const auto& tag : st.tags()) {
    if (!tag->built() || tag->def.unique) continue;
    const std::optional<FieldSpan> lead = tag->key.leadingField();
    if (!lead || lead->offset != range.field.offset || lead->width != range.field.width) continue;
    if (conditionAdmits(tag->def.condition, *field, range)) return tag.get();
  }
  return nullptr;
}

}  // namespace

Status filterCandidates(TableState& st, const Expression& filter, std::vector<uint32_t>* rows,
                        bool* found) {
  rows->clear();
  *found = false;
  std::vector<KeyRange> ranges;
  if (!filter.coveringRanges([&](const KeyRange& r) { return servingTag(st, r) != nullptr; },
                             &ranges))
    return Status::ok();
  const size_t most = std::max<size_t>(64, st.rowCount() / kMostCandidatesShare);
  for (const KeyRange& range : ranges) {
    const TagRuntime* tag = servingTag(st, range);
    Status s = st.freshTree(*tag);
    if (!s) return s;
    TagCursor c(&*tag->tree, false);
    for (s = c.seek(range.low); s && c.valid() && inRange(c.key(), range); s = c.next()) {
      if (rows->size() == most) {
        rows->clear();
        return Status::ok();
      }
      // A row the table does not have: the index disagrees with it.
      if (c.recNo() == 0 || c.recNo() > st.rowCount()) return nsx::corruptNsx();
      rows->push_back(c.recNo());
    }
    if (!s) return s;
  }
  std::sort(rows->begin(), rows->end());
  rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
  *found = true;
  return Status::ok();
}

}  // namespace xb
