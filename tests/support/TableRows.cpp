// Fixture rows for the tests' tables.
#include "TableRows.h"

#include "StatusAssertions.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"

namespace {

// The variant has two alternatives, so whatever is not an int64_t must be a string and std::get
// cannot throw here.
xb::Status setField(xb::Table& table, const std::string& name, const FieldValue& value) {
  if (const int64_t* number = std::get_if<int64_t>(&value)) return table.setInt(name, *number);
  return table.setString(name, std::get<std::string>(value));
}

}  // namespace

xb::Status tryAddRow(xb::Table& table, const FieldValues& fields) {
  xb::RowEdit edit = xb::RowEdit::append(table);
  if (!edit.ok()) return edit.status();
  for (const auto& [name, value] : fields) {
    if (xb::Status s = setField(table, name, value); !s) {
      // Keeps the engine's code and puts the field's name, converted from CP949, before its
      // message.
      return xb::Status::error(s.code(),
                               cp949::toQString(name) + QStringLiteral(": ") + s.message());
    }
  }
  return edit.commit();
}

void addRow(xb::Table& table, const FieldValues& fields) { XB_ASSERT_OK(tryAddRow(table, fields)); }

void addRow(const std::filesystem::path& dbf, const FieldValues& fields) {
  xb::Table table;
  // A failed ASSERT returns from this function, so no row is tried on a table that did not open.
  XB_ASSERT_OK(table.open(dbf)) << dbf;
  addRow(table, fields);
}
