// The candidates of a filter, from the keys of the tags that serve it.
#include "platform/table/FilterCandidates.h"

#include <algorithm>
#include <string>

#include "platform/CodePage.h"
#include "platform/table/index/TagCursor.h"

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

// One condition of a tag (spaces taken out, upper-cased) holds every row
// whose field `name` begins with `prefix`.
bool conditionHolds(std::string_view part, const std::string& name, std::string_view prefix) {
  const size_t text = prefix.find_last_not_of(' ') + 1;  // 0 when blank
  if (part == "!DELETED()") return true;
  if (part == "!EMPTY(" + name + ")") return text > 0;
  for (const char* trim : {"LEN(TRIM(", "LEN(RTRIM("}) {
    const std::string lead = trim + name + "))>";
    if (!part.starts_with(lead)) continue;
    const std::string_view digits = part.substr(lead.size());
    if (digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    return text > size_t(std::stoi(std::string(digits)));
  }
  return false;
}

bool conditionAdmits(const std::string& condition, const std::string& name,
                     std::string_view prefix) {
  std::string plain;
  for (char c : cp949::upperAscii(condition))
    if (c != ' ') plain += c;
  for (size_t at; (at = plain.find(".NOT.")) != std::string::npos;) plain.replace(at, 5, "!");
  if (plain.empty()) return true;
  for (size_t from = 0;;) {
    const size_t to = plain.find(".AND.", from);
    std::string_view part = std::string_view(plain).substr(from, to - from);
    if (!conditionHolds(part, name, prefix)) return false;
    if (to == std::string::npos) return true;
    from = to + 5;
  }
}

const TagRuntime* servingTag(const TableState& st, const PrefixTerm& term) {
  const FieldDef* field = fieldAt(st.header(), term.field.offset);
  if (term.prefix.empty() || !field || field->type != 'C') return nullptr;
  for (const auto& tag : st.tags()) {
    if (!tag->built() || tag->def.unique) continue;
    const std::optional<FieldSpan> lead = tag->key.leadingField();
    if (!lead || lead->offset != term.field.offset || lead->width != term.field.width) continue;
    if (conditionAdmits(tag->def.condition, field->name, term.prefix)) return tag.get();
  }
  return nullptr;
}

}  // namespace

Status filterCandidates(TableState& st, const Expression& filter, std::vector<uint32_t>* rows,
                        bool* found) {
  rows->clear();
  *found = false;
  std::vector<PrefixTerm> terms;
  if (!filter.coveringTerms([&](const PrefixTerm& t) { return servingTag(st, t) != nullptr; },
                            &terms))
    return Status::ok();
  const size_t most = std::max<size_t>(64, st.rowCount() / kMostCandidatesShare);
  for (const PrefixTerm& term : terms) {
    const TagRuntime* tag = servingTag(st, term);
    Status s = st.freshTree(*tag);
    if (!s) return s;
    TagCursor c(&*tag->tree, false);
    for (s = c.seek(term.prefix); s && c.valid() && c.key().starts_with(term.prefix); s = c.next()) {
      if (rows->size() == most) {
        rows->clear();
        return Status::ok();
      }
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
