// The description of one table of the data folder as data: its file, layout,
// capacity, index tags, the order its open procedure ends on, and the rules
// by which its migration copier carries rows from an older layout.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/table/Schema.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

// How the open procedure leaves the table.
enum class OpenUse {
  Shared,     // builds missing tags exclusively, then opens shared
  Exclusive,  // opens exclusively at once and stays exclusive
  Plain       // no index: opens shared in natural order, builds nothing
};

// A group of fields carried only when the old table has `testField` with
// the type letter `type`. An empty `fields` list means the test field alone.
struct FieldGate {
  std::string testField;
  char type = 'C';
  std::vector<std::string> fields;
};

// What the derive step of a copier reads and writes for one row.
struct CopyRow {
  xb::Table& oldTable;
  xb::Table& newTable;
  // Whether the gate of `testField` passed for this old table.
  std::function<bool(const std::string& testField)> passed;
};

// Migration rules. Every field of the new layout is carried from the old
// field of the same name (converted to the new field's type) unless it is
// gated and its gate failed, or listed in `notCarried` (blank, 0 or false,
// or set by `derive`).
struct CopyPlan {
  using Derive = std::function<xb::Status(CopyRow&)>;
  std::vector<FieldGate> gates;
  std::vector<std::string> notCarried;
  // Sets the derived fields of the new row; runs after the carried fields.
  Derive derive;
  // When set, the memo fields are gated on the old table having them as
  // memo fields, and an old table that lacks them while holding rows gets
  // the memo-loss notice with this label.
  std::string memoLossLabel;
  // The copier carries nothing: a rebuilt table starts empty.
  bool startsEmpty = false;
};

struct TableDef {
  std::string fileName;  // "DRM.DBF"
  xb::Layout layout;
  int capacity = 0;      // 0: the layout's field count
  std::vector<xb::TagDef> tags;
  int orderAfterOpen = 1;
  OpenUse use = OpenUse::Shared;
  CopyPlan copy;

  bool hasMemo() const;
  int effectiveCapacity() const { return capacity > 0 ? capacity : int(layout.size()); }
};

// Layout and tag shorthands.
inline xb::FieldDef C(std::string name, int width) { return {std::move(name), 'C', width, 0}; }
inline xb::FieldDef N(std::string name, int width, int decimals = 0) {
  return {std::move(name), 'N', width, decimals};
}
inline xb::FieldDef L(std::string name) { return {std::move(name), 'L', 1, 0}; }
inline xb::FieldDef M(std::string name) { return {std::move(name), 'M', 10, 0}; }

// A tag keyed on the field of its own name unless a key is given.
xb::TagDef tag(std::string name, std::string key = {}, std::string condition = {},
               bool descending = false, bool unique = false);
// Tags each keyed on the field of its name, without condition.
std::vector<xb::TagDef> fieldTags(const std::vector<std::string>& names);

// One gate per field, each testing its own field for the type letter `type`.
std::vector<FieldGate> gatesOf(char type, const std::vector<std::string>& fields);
// The gates of `a` followed by those of `b`.
std::vector<FieldGate> operator+(std::vector<FieldGate> a, const std::vector<FieldGate>& b);

// "PREFIX01".."PREFIXnn" (two digits) from `first` to `last`.
std::vector<std::string> numberedNames(const std::string& prefix, int first, int last);

}  // namespace data

// Declares the named creator, open procedure and migration copier of a table
// (NAMETableCreate, NAMETableOpen, NAMETableCopy), the same three for every
// table; TableProcedures.h defines them over the table's description.
#define DATA_TABLE_PROCEDURES(NAME)                                                  \
  xb::Status NAME##TableCreate(const std::filesystem::path& dbf);                    \
  xb::Status NAME##TableOpen(xb::Table& table, const std::filesystem::path& folder); \
  xb::Status NAME##TableCopy(xb::Table& newTable, xb::Table& oldTable)
