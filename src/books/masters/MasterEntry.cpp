// Rows of the bank, loan and card masters.
#include "books/masters/MasterEntry.h"

#include "common/xModule.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"

namespace books {
namespace {

// Checks a record number, moves the cursor there and changes the row inside an xb::RowEdit. Saving
// goes through the values field by field and commits at the end; deleting removes the row through
// the same guard. A number of 0 or beyond recCount() is refused before goTo() is tried.
xb::Status positioned(xb::Table& master, uint32_t recNo) {
  if (recNo == 0 || recNo > master.recCount()) {
    return xb::Status::error(xb::StatusCode::NotFound,
                             QStringLiteral("다른 PC에서 이미 삭제한 자료입니다."));
  }
  return master.goTo(recNo);
}

xb::Status writeField(xb::Table& master, const std::string& field, const std::string& value) {
  if (master.fieldType(field) == 'N') {
    // Number fields are compared as integers, so typed text that reads as the stored number causes
    // no setInt().
    const int64_t number = StrToInt64Loose(value);
    return master.getInt(field) == number ? xb::Status::ok() : master.setInt(field, number);
  }
  return master.getString(field) == value ? xb::Status::ok() : master.setString(field, value);
}

}  // namespace

xb::Status saveMasterRow(xb::Table& master, const MasterFields& fields, uint32_t recNo) {
  if (recNo != 0) {
    // RowEdit(master) is given no record number, so the cursor must already be on the row.
    if (xb::Status s = positioned(master, recNo); !s) return s;
  }
  xb::RowEdit edit = recNo == 0 ? xb::RowEdit::append(master) : xb::RowEdit(master);
  if (!edit.ok()) return edit.status();
  for (const auto& [field, value] : fields) {
    // Returning before commit() abandons the whole edit, including fields already set.
    if (xb::Status s = writeField(master, field, value); !s) return s;
  }
  return edit.commit();
}

xb::Status deleteMasterRow(xb::Table& master, uint32_t recNo) {
  if (xb::Status s = positioned(master, recNo); !s) return s;
  xb::RowEdit edit(master);
  if (!edit.ok()) return edit.status();
  return edit.remove();
}

std::string deleteQuestion(const xb::Table& master) {
  return master.getString(0) + " " + master.getString(1) +
         cp949::fromUtf8Lossy("\r\r 확실히 삭제하겠습니까 ?");
}

}  // namespace books
