// Writing chosen fields of a table's records to an Excel (.xlsx) file: a
// heading row of captions, then one row per record, values read as text.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

struct ExportColumn {
  std::string field;    // the table's field name
  std::string caption;  // CP949 heading of the column
};

// The most records one export writes.
inline constexpr uint32_t kExcelRowLimit = 65000;

// Records to write: those passing the table's filter when it has one, else
// the table's record count.
xb::Status CountExportRecords(xb::Table& table, uint32_t* count);
// The refusal shown when count exceeds kExcelRowLimit.
QString TooManyRecordsMessage(uint32_t count);

// Writes the heading row and then the table's records from its first, as
// many rows as CountExportRecords gives (or the record count when that is
// 0), rows past the table's end left empty. Number fields are written as
// numbers unless `allText`; every other value as text without its leading
// and trailing blanks (a value of blanks leaves its cell empty). `progress`
// is called with each row written. The table is returned to the record it
// was on.
// False with *error set when the table cannot be read or the file cannot be
// written (no partial file is left behind).
bool WriteExcelFile(xb::Table& table, const std::vector<ExportColumn>& columns,
                    const std::filesystem::path& file, bool allText,
                    const std::function<void(uint32_t row, uint32_t rows)>& progress,
                    QString* error);

// Writes `rows` (CP949 texts, the first row the heading) to an .xlsx file,
// every cell as text; an empty text leaves its cell empty. False with
// *error set when the file cannot be written (no partial file is left).
bool WriteExcelRows(const std::vector<std::vector<std::string>>& rows,
                    const std::filesystem::path& file, QString* error);
