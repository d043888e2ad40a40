// The table-to-Excel writer over libxlsxwriter.
#include "print/ExcelExport.h"

#include <xlsxwriter.h>

#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "print/PrintRun.h"

namespace {

QString cannotSaveMessage() {
  return QStringLiteral("자료를 저장할수 없거나 엑셀(Excel)이 설치되어 있지 않습니다. 확인 요망");
}

// The partial file written becomes `file` when everything went well, and
// is removed otherwise.
bool finishPartial(const std::filesystem::path& partial, const std::filesystem::path& file,
                   bool ok) {
  // Errors land in `ec` instead of being thrown, so a failed rename falls through to the removal
  // below. What the removal itself reports is ignored, since the answer is false either way.
  std::error_code ec;
  if (ok) std::filesystem::rename(partial, file, ec);
  if (ok && !ec) return true;
  std::filesystem::remove(partial, ec);
  return false;
}

// A one-sheet workbook written to "<file>.part"; finish() makes it `file`
// when everything went well and removes it otherwise.
struct PartialWorkbook {
  // The partial file lies beside `file`, so the final rename stays within one folder. If the book
  // or its sheet cannot be made, `sheet` stays null and no cell may be written, but finish() still
  // has to be called.
  explicit PartialWorkbook(const std::filesystem::path& file) : file(file), partial(file) {
    partial += ".part";
    book = workbook_new(partial.c_str());
    sheet = book ? workbook_add_worksheet(book, nullptr) : nullptr;
  }
  bool opened() const { return sheet != nullptr; }
  // Row and column count from 0. The library takes UTF-8, hence the conversion.
  bool writeText(size_t row, size_t column, const std::string& cp949Text) {
    return worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                  cp949::toUtf8(cp949Text).c_str(), nullptr) == LXW_NO_ERROR;
  }
  bool finish(bool ok) {
    // Closing writes the file out and frees the book, so it happens even after a failure, and
    // before the rename. Neither `book` nor `sheet` may be used afterwards.
    if (book && workbook_close(book) != LXW_NO_ERROR) ok = false;
    return finishPartial(partial, file, ok);
  }

  std::filesystem::path file;
  std::filesystem::path partial;
  lxw_workbook* book = nullptr;
  lxw_worksheet* sheet = nullptr;
};

}  // namespace

bool WriteExcelRows(const std::vector<std::vector<std::string>>& rows,
                    const std::filesystem::path& file, QString* error) {
  PartialWorkbook workbook(file);
  bool ok = workbook.opened();
  for (size_t r = 0; ok && r < rows.size(); ++r) {
    for (size_t c = 0; ok && c < rows[r].size(); ++c) {
      // An empty string leaves its cell unwritten, yet later cells keep their columns.
      if (!rows[r][c].empty()) ok = workbook.writeText(r, c, rows[r][c]);
    }
  }
  if (workbook.finish(ok)) return true;
  *error = cannotSaveMessage();
  return false;
}

xb::Status CountExportRecords(xb::Table& table, uint32_t* count) {
  if (table.filter().empty()) {
    *count = table.recCount();
    return xb::Status::ok();
  }
  return table.countWhere(table.filter(), count);
}

QString TooManyRecordsMessage(uint32_t count) {
  return QStringLiteral(
             "처리 자료 갯수: %1\n\n엑셀 저장 한도(65535)를 초과하였습니다.\n"
             "저장할 자료 범위 변경후, 처리요망")
      .arg(count);
}

bool WriteExcelFile(xb::Table& table, const std::vector<ExportColumn>& columns,
                    const std::filesystem::path& file, bool allText,
                    const std::function<void(uint32_t, uint32_t)>& progress, QString* error) {
  uint32_t counted = 0;
  xb::Status status = CountExportRecords(table, &counted);
  // Returning here leaves no partial file behind, as none has been begun.
  if (!status.isOk()) {
    *error = status.message();
    return false;
  }
  // One row more for the captions: 3 records give 4, so `row` runs from 1 to 3. A count of 0 falls
  // back to the whole table's, and eof() ends the loop.
  uint32_t rows = (counted > 0 ? counted : table.recCount()) + 1;
  uint32_t remembered = table.recNo();

  PartialWorkbook workbook(file);
  bool ok = workbook.opened();
  for (size_t c = 0; ok && c < columns.size(); ++c) ok = workbook.writeText(0, c, columns[c].caption);
  status = table.goTop();
  for (uint32_t row = 1; ok && status.isOk() && row < rows && !table.eof(); ++row) {
    for (size_t c = 0; ok && c < columns.size(); ++c) {
      const std::string& field = columns[c].field;
      std::string value =
          table.fieldType(field) == 'M' ? table.getMemo(field) : table.getString(field);
      if (!allText && table.fieldType(field) == 'N') {
        // Without this test a field of blanks would still get a number in its cell.
        if (value.find_first_not_of(' ') != std::string::npos) {  // a blank number stays empty
          ok = worksheet_write_number(workbook.sheet, row, c, table.getDouble(field), nullptr) ==
               LXW_NO_ERROR;
        }
      } else {
        // A text cell holds the value without the field's blank padding; a
        // value of blanks leaves the cell empty.
        const size_t first = value.find_first_not_of(' ');
        // For "  AB C  " the first non-blank is at 2 and the last at 5, so 4 bytes are kept: "AB
        // C".
        if (first != std::string::npos)
          ok = workbook.writeText(row, c,
                                  value.substr(first, value.find_last_not_of(' ') - first + 1));
      }
    }
    if (progress) progress(row, rows);
    status = table.skip();
  }
  // The caller's record is restored after failures too, before the outcome is examined.
  xb::Status back = GoToRecordOrEnd(table, remembered);
  // A table error outranks the general save message, which covers failed cells, closing and
  // renaming.
  if (!workbook.finish(ok && status.isOk())) {
    *error = status.isOk() ? cannotSaveMessage() : status.message();
    return false;
  }
  // The finished file is already in place; false here means only that the table's position was not
  // restored.
  if (!back.isOk()) {
    *error = back.message();
    return false;
  }
  return true;
}
