// Shorthands for table descriptions.
#include "data/tables/TableDef.h"

#include <algorithm>
#include <cstdio>

namespace data {

// Builds the tag, gate and name lists that table descriptions are put together from. The lists
// keep the order of their arguments, which matters for tags because a table's opening order is
// given by position.
bool TableDef::hasMemo() const {
  return std::any_of(layout.begin(), layout.end(), [](const xb::FieldDef& f) { return f.type == 'M'; });
}

xb::TagDef tag(std::string name, std::string key, std::string condition, bool descending,
               bool unique) {
  // Has to come before the return, which moves name away.
  if (key.empty()) key = name;
  return {std::move(name), std::move(key), std::move(condition), descending, unique};
}

std::vector<xb::TagDef> fieldTags(const std::vector<std::string>& names) {
  std::vector<xb::TagDef> tags;
  for (const std::string& n : names) tags.push_back(tag(n));
  return tags;
}

std::vector<FieldGate> gatesOf(char type, const std::vector<std::string>& fields) {
  std::vector<FieldGate> gates;
  // The empty list makes the gate cover just the field it tests.
  for (const std::string& f : fields) gates.push_back({f, type, {}});
  return gates;
}

std::vector<FieldGate> operator+(std::vector<FieldGate> a, const std::vector<FieldGate>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> numberedNames(const std::string& prefix, int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) {
    char digits[8];
    // Pads to two digits, so 1 gives "01"; 100 would give three.
    std::snprintf(digits, sizeof digits, "%02d", i);
    names.push_back(prefix + digits);
  }
  return names;
}

}  // namespace data
