// Builds a tag's key from a raw row. Keys that are one text field or a
// concatenation of text fields ("DRH10+DRH04+DRH15") are copied straight
// from the row; every other key is evaluated by its compiled expression.
// Both give the same bytes: a text field's key is its stored bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Expression.h"
#include "platform/table/Schema.h"

namespace xb {

class KeyBuilder {
 public:
  KeyBuilder() = default;
  // `expression` is the tag's key expression compiled against `layout`;
  // `offsets` the row offset of each field.
  KeyBuilder(std::string_view source, const Layout& layout, const std::vector<uint32_t>& offsets,
             const Expression* expression);

  // The key of `row` into *out (the expression's width in bytes).
  void build(const char* row, std::string* out) const;
  // The same written to out[0..width), for bulk builds; `scratch` is reused.
  void buildInto(const char* row, char* out, size_t width, std::string* scratch) const;
  bool copiesFields() const { return !segments_.empty(); }

 private:
  struct Segment {
    uint32_t offset;
    uint32_t width;
  };
  std::vector<Segment> segments_;
  const Expression* expression_ = nullptr;
};

}  // namespace xb
