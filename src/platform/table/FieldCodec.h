// Reading and writing one field's bytes inside a raw row (the delete flag
// byte, then the fields in layout order).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/Schema.h"
#include "platform/table/Status.h"

namespace xb::field {

// The field's bytes as stored.
inline std::string_view raw(const char* row, uint32_t offset, const FieldDef& f) {
  return std::string_view(row + offset, size_t(f.width));
}

std::string trimRight(std::string_view s);

// Text cut to the width on a character boundary and blank-padded.
void putText(char* row, uint32_t offset, const FieldDef& f, std::string_view text);

// A number right-aligned in the width with the field's decimals. A value
// whose text does not fit the width fails with InvalidArgument and leaves
// the row as it was; so does a value that is not finite.
Status putNumber(char* row, uint32_t offset, const FieldDef& f, double value);
Status putInteger(char* row, uint32_t offset, const FieldDef& f, int64_t value);

// "T" or "F".
void putLogical(char* row, uint32_t offset, const FieldDef& f, bool value);

// Numbers read leniently: blanks (and damaged text) read as 0.
double number(std::string_view raw);
bool logical(std::string_view raw);  // T, t, Y, y

}  // namespace xb::field
