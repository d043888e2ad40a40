// Start-up clean-up of a table; see xModuleArchive.h.
#include "common/xModuleArchive.h"

#include <filesystem>
#include <string>

#include "common/xModuleText.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

// One row as comma-delimited text: texts in double quotes without their
// trailing blanks, numbers trimmed, logicals T/F; memo fields left out.
std::string delimitedRow(const xb::Table& table) {
  std::string line;
  const xb::Layout& layout = table.layout();
  for (int i = 0; i < static_cast<int>(layout.size()); ++i) {
    const xb::FieldDef& field = layout[i];
    if (field.type == 'M') continue;
    // Testing the line rather than the index keeps a skipped memo in first place from leaving a
    // leading comma.
    if (!line.empty()) line += ',';
    std::string raw = table.getString(i);
    if (field.type == 'C') {
      while (!raw.empty() && raw.back() == ' ') raw.pop_back();
      line += '"' + raw + '"';
    } else if (field.type == 'L') {
      line += table.getBool(field.name) ? 'T' : 'F';
    } else {
      line += TrimStr(raw);
    }
  }
  return line + "\r\n";
}

// The whole table (rows not deleted, natural order) written to target.
bool exportTable(xb::Table& table, const fs::path& target) {
  std::string text;
  for (xb::Status st = table.goTop(); !table.eof(); st = table.skip(1)) {
    if (!st.isOk()) return false;
    text += delimitedRow(table);
  }
  std::error_code ec;
  // The error is not examined: a folder that could not be made shows up as a failed write.
  fs::create_directories(target.parent_path(), ec);
  return writeFileAtomically(target, text);
}

bool deleteOlderRows(xb::Table& table, const fs::path& dataFolder, std::string_view tableName,
                     std::string_view keyField, std::string_view keyValue, bool exportFirst) {
  if (table.fieldIndex(keyField) < 0) return false;
  // Starts true when no export is wanted; otherwise the export below runs once, at the first row
  // to go and before anything is deleted.
  bool exported = !exportFirst;
  if (!table.goTop().isOk()) return false;
  while (!table.eof()) {
    std::string part = table.getString(keyField).substr(0, keyValue.size());
    // The comparison is bytewise over the key's length: with keyValue "2020.01", "2019.12.31" is
    // cut to "2019.12" and goes, while "2020.01.05" is cut to "2020.01" and ends the walk.
    if (part >= keyValue) break;
    if (!exported) {
      // exportTable runs through to the table's end, so the row about to be deleted is noted and
      // returned to.
      uint32_t here = table.recNo();
      fs::path target = paths::resolve(dataFolder, "MONTH") /
                        ("x" + std::string(tableName) + MakeStampId() + ".DAT");
      if (!exportTable(table, target) || !table.goTo(here).isOk()) return false;
      exported = true;
    }
    if (!xb::RowEdit(table).remove().isOk() || !table.skip(1).isOk()) return false;
  }
  return true;
}

}  // namespace

bool ArchivePurgeTable(const AppFolders& folders, std::string_view tableName,
                       std::string_view keyField, std::string_view keyValue, bool exportFirst) {
  if (!paths::givenWithDriveLetter(folders.dataText)) return false;
  fs::path dbf = paths::resolve(folders.data, std::string(tableName) + ".DBF");
  std::error_code ec;
  if (!fs::is_regular_file(dbf, ec)) return false;
  xb::Table table;  // closed and released when it goes out of scope
  if (!table.open(dbf, xb::OpenMode::Exclusive).isOk()) return false;
  // Natural order makes the walk meet the rows as they stand in the file; the early stop in
  // deleteOlderRows counts on the older ones coming first.
  table.setOrder(0);
  // A failure part way returns before the pack, and rows removed up to then are not brought back.
  if (!keyField.empty() &&
      !deleteOlderRows(table, folders.data, tableName, keyField, keyValue, exportFirst))
    return false;
  return table.pack().isOk();
}
