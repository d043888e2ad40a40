// Grid and cursor steps of the book and master windows.
#include "books/books/BookGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "common/grids/TableModel.h"
#include "common/edit/xEdit.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

// Keeps a table's cursor and a grid's current row in step, and builds small panel widgets. The
// record number links the two: the model turns a grid row into a record number and back. Since
// model reads move the cursor, the functions note the record number first and go back to it
// afterwards.
void positionOnGridRow(const TableModel& model, const QTableView& grid, xb::Table& table) {
  if (!table.isOpen()) return;
  const uint32_t recNo = model.recNo(grid.currentIndex().row());
  if (recNo) {
    (void)table.goTo(recNo);
  } else {
    (void)table.goBottom();
    // Stepping past the last row reaches the end; an empty table is there already.
    if (!table.eof()) (void)table.skip(1);
  }
}

void refreshGridOnCursor(TableModel& model, QTableView& grid, xb::Table& table) {
  // Taken before the refresh, which may move the cursor.
  const uint32_t here = table.isOpen() && !table.eof() ? table.recNo() : 0;
  model.refresh();
  int row = here ? model.rowOf(here) : -1;
  if (row < 0 && here && model.rowCount() > 0) row = 0;
  {
    // Blocked so that row-change handlers do not run before the cursor is placed below.
    QSignalBlocker quiet(grid.selectionModel());
    grid.setCurrentIndex(row >= 0 ? model.index(row, 0) : QModelIndex());
  }
  positionOnGridRow(model, grid, table);
}

xb::Status askAndDeleteRow(xb::Table& table, const QString& question,
                           const std::function<xb::Status(uint32_t recNo)>& remove) {
  const uint32_t recNo = table.recNo();
  if (!ConfirmYesNo(question)) {
    (void)table.goTo(recNo);
    return xb::Status::ok();
  }
  const xb::Status done = remove(recNo);
  (void)table.goTo(recNo);
  if (done) {
    (void)table.skip(1);
    // Deleting the last row in the order leaves nothing after it, so the cursor goes back to the
    // new last row.
    if (table.eof()) (void)table.goBottom();
  }
  return done;
}

QString gridPosition(const TableModel& model, const QTableView& grid) {
  const int row = grid.currentIndex().row();
  return QStringLiteral("%1 / %2").arg(row >= 0 ? row + 1 : 0).arg(model.rowCount());
}

TxEdit* panelEdit(const char* field, const char* format, int maxLength) {
  auto* e = new TxEdit;
  e->setObjectName(QStringLiteral("xEdit") + QString::fromLatin1(field));
  if (*format) e->SetTextFormat(format);
  // A format takes precedence: when one is given, maxLength is ignored.
  if (maxLength > 0 && !*format) e->SetMaxLength(maxLength);
  return e;
}

QWidget* fieldCaption(const char* label, std::function<void()> aid) {
  if (!aid) return new QLabel(QString::fromUtf8(label));
  auto* button = new QPushButton(QString::fromUtf8(label));
  button->setFlat(true);
  // Clicking the caption leaves the focus in the edit being filled.
  button->setFocusPolicy(Qt::NoFocus);
  QObject::connect(button, &QPushButton::clicked, button, std::move(aid));
  return button;
}
