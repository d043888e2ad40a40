// The grid-and-cursor steps and panel pieces the book and master windows
// share. A grid's model moves the cursor whenever it reads, so a window
// puts the cursor back on the grid's row right before it reads or writes
// that row.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "common/WindowForwards.h"
#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Puts `table`'s cursor on the grid's current row, or at the end when the
// grid has none.
void positionOnGridRow(const TableModel& model, const QTableView& grid, xb::Table& table);

// Retakes the model's picture and makes the cursor's row the grid's current
// row (the first row shown when the cursor's row is hidden or at the end of
// a table that has rows), without row-change signals; the cursor ends on it.
void refreshGridOnCursor(TableModel& model, QTableView& grid, xb::Table& table);

// The delete command once its state caption shows: asks `question` (the
// platform's Yes/No confirmation); on Yes runs `remove` on the cursor's row
// `recNo` and leaves the cursor on the row that followed it (the last row
// when none did); after No or a refusal the cursor is back on the row.
// Answers the refusal (ok otherwise).
xb::Status askAndDeleteRow(xb::Table& table, const QString& question,
                           const std::function<xb::Status(uint32_t recNo)>& remove);

// "n / m": the grid's current row and its row count ("0 / m" without one).
QString gridPosition(const TableModel& model, const QTableView& grid);

// An entry-panel edit named "xEdit" + `field`, with `format` ("" plain) or
// else `maxLength` CP949 bytes (0: no limit).
TxEdit* panelEdit(const char* field, const char* format, int maxLength);

// A field's caption (UTF-8): a plain label, or with `aid` a flat button
// that runs it (the starred labels).
QWidget* fieldCaption(const char* label, std::function<void()> aid);
