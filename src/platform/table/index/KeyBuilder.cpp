// Field-copying keys and expression keys.
#include "platform/table/index/KeyBuilder.h"

#include <cstring>

#include "platform/CodePage.h"

namespace xb {

namespace {

// Builds index keys from raw rows in one of two ways. The constructor recognises a source that
// merely joins character fields with plus signs and records them as segments, which build() and
// buildInto() copy straight from the row. For anything else segments_ stays empty and both
// evaluate the expression, which is held by pointer and must outlive the builder.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

KeyBuilder::KeyBuilder(std::string_view source, const Layout& layout,
                       const std::vector<uint32_t>& offsets, const Expression* expression)
    : expression_(expression) {
  std::vector<Segment> segments;
  size_t total = 0;
  // The <= lets a trailing plus yield one more, empty name, which matches no named field and so
  // selects the expression.
  for (size_t start = 0; start <= source.size();) {
    size_t plus = source.find('+', start);
    std::string name = cp949::upperAscii(trimmed(source.substr(start, plus - start)));
    auto field = std::find_if(layout.begin(), layout.end(),
                              [&](const FieldDef& f) { return cp949::upperAscii(f.name) == name; });
    if (field == layout.end() || field->type != 'C') return;  // not a plain concatenation
    size_t index = size_t(field - layout.begin());
    segments.push_back({offsets[index], uint32_t(field->width)});
    total += size_t(field->width);
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  // Segments are kept only if their widths add up to the expression's: fields of 20 and 10 need a
  // width of 30.
  if (expression && total == size_t(expression->width())) segments_ = std::move(segments);
}

void KeyBuilder::build(const char* row, std::string* out) const {
  if (segments_.empty()) {
    *out = expression_->key(row);
    return;
  }
  out->clear();
  for (const Segment& s : segments_) out->append(row + s.offset, s.width);
}

// `out` needs room for `width` bytes. The segment path ignores `width` and writes the sum of the
// field widths, so callers must pass the key's real width.
void KeyBuilder::buildInto(const char* row, char* out, size_t width, std::string* scratch) const {
  if (!segments_.empty()) {
    for (const Segment& s : segments_) {
      std::memcpy(out, row + s.offset, s.width);
      out += s.width;
    }
    return;
  }
  *scratch = expression_->key(row);
  // Pads a short key with blanks and cuts a long one, so exactly `width` bytes are copied: AB at
  // width 4 gets two blanks.
  scratch->resize(width, ' ');
  std::memcpy(out, scratch->data(), width);
}

}  // namespace xb
