// The change-log viewer window.
#include "data/maintenance/xSLEvent.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QString>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "common/grids/TableModel.h"
#include "data/units/ChangeLog.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {

// The six fields in order, under their own names.
std::vector<TableColumn> changeLogColumns() {
  std::vector<TableColumn> columns;
  // The order here is the order of the grid's columns; each pair gives the table's field and the
  // caption shown for it.
  const std::pair<const char*, const char*> fields[] = {
      {"SLEVENT01", "eDate"}, {"SLEVENT02", "eTime"},   {"SLEVENT03", "eDB"},
      {"SLEVENT04", "eJob"},  {"SLEVENT05", "eBefore"}, {"SLEVENT06", "eAfter"}};
  for (const auto& [field, caption] : fields) {
    TableColumn column;
    column.field = field;
    column.caption = QString::fromLatin1(caption);
    columns.push_back(std::move(column));
  }
  return columns;
}

}  // namespace

// Members are initialised in the order the class declares them, so log_ must stay declared before
// model_, which is built on it. The table is still closed at this point; showEvent opens it.
TFormSLEvent::TFormSLEvent(std::filesystem::path dataFolder, QWidget* parent)
    : QDialog(parent),
      dataFolder_(std::move(dataFolder)),
      log_(std::make_unique<xb::Table>()),
      model_(new TableModel(*log_, changeLogColumns(), this)),
      DBGrid(new QTableView(this)),
      BitBtnExit(new QPushButton(QStringLiteral("닫기"), this)) {
  setWindowTitle(QStringLiteral("이벤트관리자"));
  DBGrid->setObjectName(QStringLiteral("DBGrid"));
  BitBtnExit->setObjectName(QStringLiteral("BitBtnExit"));
  DBGrid->setModel(model_);
  DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid->horizontalHeader()->setStretchLastSection(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnExit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DBGrid);
  layout->addLayout(buttons);
  resize(640, 480);

  connect(BitBtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only forward-declares xb::Table, and the unique_ptr needs the
// whole type to delete it.
TFormSLEvent::~TFormSLEvent() = default;

void TFormSLEvent::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event can come again while the log is open; returning here keeps the row the user has
  // selected.
  if (log_->isOpen()) return;
  if (xb::Status s = SLEVENTTableOpen(*log_, dataFolder_); !s) {
    ShowError(s.message());
    return;
  }
  // The model was built on a closed table, so it has to be told once there are rows to read.
  model_->refresh();
  // An empty log has no last row to select. With 250 rows the one selected is 249, as rows count
  // from 0.
  if (int rows = model_->rowCount(); rows > 0) {
    const QModelIndex last = model_->index(rows - 1, 0);
    DBGrid->setCurrentIndex(last);
    DBGrid->scrollTo(last);
  }
}

// The exit button, Esc and the title bar's close button all end here through reject(). Since the
// log is closed, the next showing opens it afresh.
void TFormSLEvent::done(int result) {
  log_->close();
  model_->refresh();  // the grid must not read a closed log
  QDialog::done(result);
}
