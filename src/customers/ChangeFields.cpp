// Several fields of a row change at once.
#include "customers/ChangeFields.h"

#include <cassert>

// Walks a list of field names and a list of values side by side, putting each pair into the row
// change as text or as integers.
void setTexts(data::RowChange& change, FieldNames fields,
              std::initializer_list<std::string_view> values) {
  // Both lists advance together, so there must be exactly one value per field.
  assert(fields.size() == values.size());
  auto value = values.begin();
  for (const char* field : fields) change.setText(field, *value++);
}

void setInts(data::RowChange& change, FieldNames fields, std::initializer_list<int64_t> values) {
  assert(fields.size() == values.size());
  auto value = values.begin();
  for (const char* field : fields) change.setInt(field, *value++);
}
