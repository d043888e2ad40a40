// The write-through of an edited grid cell.
#include "dispatch/EditedCell.h"

#include "common/grids/TableModel.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

// Carries a grid edit to its record, from row to record number and from value to CP949 text, and
// then hands both to the caller's write.
bool writeEditedCell(
    TableModel& model, int row, const QVariant& value,
    const std::function<xb::Status(uint32_t recNo, const std::string& text)>& write) {
  const uint32_t recNo = model.recNo(row);
  if (recNo == 0) return false;
  std::string text;
  if (!cp949::fromQString(value.toString(), &text)) {
    ShowError(cp949::unencodableMessage());
    return false;
  }
  const xb::Status s = write(recNo, text);
  if (!s.isOk()) ShowError(s.message());
  // Queued after a refused write as well, so the grid shows what the table holds.
  QMetaObject::invokeMethod(&model, &TableModel::refresh, Qt::QueuedConnection);
  return s.isOk();
}
