// Table layouts and index tag definitions, as the table creators and open
// procedures declare them.
#pragma once

#include <string>
#include <vector>

namespace xb {

// One field of a table. Types: 'C' text (width 1..254), 'N' number (width
// 1..20, decimals 0..width-2), 'L' logical (width 1), 'M' memo (width 10,
// a pointer into the .SMT file).
struct FieldDef {
  std::string name;  // up to 10 ASCII characters, stored upper-cased
  char type = 'C';
  int width = 1;
  int decimals = 0;
};

// One index tag. Keys and conditions are xBase expressions (Expression.h).
struct TagDef {
  std::string name;       // up to 10 ASCII characters
  std::string key;        // e.g. "DRH10+DRH04+DRH15", "DESCEND(STR(PL04))"
  std::string condition;  // FOR condition; empty = every row
  bool descending = false;
  bool unique = false;    // only the first row of each key value enters
};

using Layout = std::vector<FieldDef>;

}  // namespace xb
