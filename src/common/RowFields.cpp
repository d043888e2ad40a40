// Copying a row's fields into struct members.
#include "common/RowFields.h"

#include <cassert>

namespace {

// Copies named fields of a row into targets paired by position; the three public functions differ
// only in the getter they hand to readInto.
template <class Target, class Read>
void readInto(FieldNames fields, std::initializer_list<Target*> targets, Read read) {
  // The loop below counts by fields alone, so each one needs a target.
  assert(fields.size() == targets.size());
  auto target = targets.begin();
  for (const char* field : fields) **target++ = read(field);
}

}  // namespace

void readTexts(const xb::Table& row, FieldNames fields,
               std::initializer_list<std::string*> targets) {
  readInto(fields, targets, [&row](const char* f) { return row.getString(f); });
}

void readTrimmed(const xb::Table& row, FieldNames fields,
                 std::initializer_list<std::string*> targets) {
  readInto(fields, targets, [&row](const char* f) { return row.getTrimmed(f); });
}

void readNumbers(const xb::Table& row, FieldNames fields, std::initializer_list<int64_t*> targets) {
  readInto(fields, targets, [&row](const char* f) { return row.getInt(f); });
}
