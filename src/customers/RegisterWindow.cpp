// The customer register windows' common ground.
#include "customers/RegisterWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/HighlightModel.h"
#include "common/xModuleDataset.h"
#include "common/xModuleSettings.h"
#include "customers/uDRGuestSeek.h"
#include "customers/uDRGuestSort.h"
#include "customers/xDRScope01.h"
#include "data/CustomerTables.h"
#include "platform/MessageBoxes.h"

// Runs a read-only grid over the window's own DRM cursor, with a range filter, an order and a
// position label. The constructor opens the tables but only records a failure; showEvent reports
// it and closes. A derived window must call setColumns before it is shown, because refresh uses
// the model unchecked. Changes of order or filter go to the cursor first, then refresh re-reads
// the model, marks the order's column, selects a row and redraws the label.
RegisterWindow::RegisterWindow(AppContext& context, const char* positionKey, const QString& heading,
                               QWidget* parent)
    : QDialog(parent), context_(context), positionKey_(positionKey) {
  setWindowTitle(QStringLiteral("보고서"));
  opened_ = DRMTableOpen(drm_, context.dataFolder());
  // DRS is tried only after DRM has opened, so opened_ keeps the first failure and its message.
  if (opened_) opened_ = DRSTableOpen(drs_, context.dataFolder());
  if (opened_) {
    // Counted here before a range can be set; applying or clearing a range leaves this total
    // alone.
    totalCount_ = int(RecordCount(drm_, true));
    drm_.setOrder("SLM05");
    drs_.setOrder("SLM05");
  }
  LabelTitle = new QLabel(rangeLabel({}));
  LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
  StaticTextRec = new QLabel;
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
  grid_ = new QTableView;
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(heading));
  top->addWidget(LabelTitle);
  top->addStretch();
  top->addWidget(StaticTextRec);
  buttons_ = new QHBoxLayout;
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(grid_);
  all->addLayout(buttons_);
  resize(1010, 606);
  FormPositionLoad(this, positionKey_, 100, 2);
}

void RegisterWindow::setColumns(std::vector<TableColumn> columns,
                                std::map<std::string, int> orderColumns) {
  columns_ = std::move(columns);
  orderColumns_ = std::move(orderColumns);
  model_ = new HighlightModel(drm_, columns_, this);
  grid_->setModel(model_);
  model_->applyColumnWidths(*grid_);
  // Must follow setModel, which gives the view a new selection model; a connection made earlier
  // would watch the old one.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &RegisterWindow::drawPosition);
}

QPushButton* RegisterWindow::addButton(const char* text, const char* name, const char* hint,
                                       std::function<void()> run) {
  auto* b = new QPushButton(QString::fromUtf8(text));
  b->setObjectName(QString::fromUtf8(name));
  // An empty hint means no tooltip; a null one is not allowed, as it is dereferenced here.
  if (*hint) b->setToolTip(QString::fromUtf8(hint));
  // Without focus or auto-default, a clicked button leaves the keyboard with the grid, and Enter
  // does not press a button.
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, std::move(run));
  buttons_->addWidget(b);
  return b;
}

void RegisterWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example on restoring a minimised window;
  // going on would move the user to the last row.
  if (event->spontaneous()) return;
  // Done on showing rather than in the constructor, so that buttons added by the derived window
  // are included. Installing the same filter again does not make it run twice.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  if (!opened_) {
    ShowError(opened_.message());
    // Deferred to the event loop, so the dialog is not closed while it is still handling its own
    // show event.
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  refresh(0);
  QApplication::restoreOverrideCursor();
  grid_->setFocus();
}

void RegisterWindow::done(int result) {
  FormPositionSave(this, positionKey_, y(), x());
  QDialog::done(result);
}

void RegisterWindow::refresh(uint32_t recNo) {
  const std::string order = drm_.orderName();
  int column = -1;
  for (size_t i = 0; i < columns_.size(); ++i)
    if (!order.empty() && columns_[i].field == order) column = int(i);
  // The explicit map wins over a field of the same name. With the order DRM03 mapped to 7, column
  // 7 is marked; an order found in neither place leaves -1, no column.
  if (auto it = orderColumns_.find(order); it != orderColumns_.end()) column = it->second;
  model_->setHighlightedColumn(column);
  model_->refresh();
  const int rows = model_->rowCount();
  // A row the filter hides gives a negative index just like recNo 0, and both fall back to the
  // last row. An empty grid selects nothing.
  const int row = recNo ? model_->rowOf(recNo) : -1;
  if (row >= 0)
    grid_->selectRow(row);
  else if (rows > 0)
    grid_->selectRow(rows - 1);
  // Drawn explicitly because currentRowChanged does not fire when the current row stays the same
  // or the grid is empty.
  drawPosition();
}

void RegisterWindow::selectRecNo(uint32_t recNo) {
  const int row = model_->rowOf(recNo);
  // A record outside the current range has no row here, so the selection stays where it was.
  if (row >= 0) grid_->selectRow(row);
  drawPosition();
}

uint32_t RegisterWindow::currentRecNo() const {
  return model_ ? model_->recNo(grid_->currentIndex().row()) : 0;
}

int RegisterWindow::rowCount() const { return model_ ? model_->rowCount() : 0; }
int RegisterWindow::highlightedColumn() const { return model_->highlightedColumn(); }
QString RegisterWindow::positionText() const { return StaticTextRec->text(); }
QString RegisterWindow::rangeText() const { return LabelTitle->text(); }
QString RegisterWindow::trimmedRangeLabel() const { return LabelTitle->text().trimmed(); }

void RegisterWindow::drawPosition() {
  const int row = grid_->currentIndex().row();
  // The label counts from 1: grid row 0 shows as 1, and no current row (-1) shows as 0.
  StaticTextRec->setText(positionLabel(scopeCount_, uint32_t(row < 0 ? 0 : row + 1), totalCount_));
}

void RegisterWindow::SearchCustomer() {
  TFormDRGuestSeek seek(context_, this);
  if (seek.exec() == QDialog::Accepted) selectRecNo(seek.SelectedRecNo);
  grid_->setFocus();
}

void RegisterWindow::SortCustomers() {
  // Taken before the dialog, since a new order puts the same record in another grid row.
  const uint32_t recNo = currentRecNo();
  TFormDRGuestSort sort(context_, drm_, this);
  sort.exec();
  refresh(recNo);
  grid_->setFocus();
}

void RegisterWindow::SetRange() {
  TxDRScope01 scope(context_);
  if (scope.Execute(this))
    ApplyRange(scope.Kind, scope.From, scope.To);
  else
    drawPosition();
}

void RegisterWindow::ApplyRange(RangeKind kind, const std::string& from, const std::string& to) {
  const RegisterRange range = registerRange(kind, from, to);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status s = drm_.setFilter(range.filter);
  uint32_t passing = 0;
  // The condition is true for every row, so the count depends on the filter just set.
  if (s) (void)drm_.countWhere(".T.", &passing);
  QApplication::restoreOverrideCursor();
  if (!s) {
    // The range members are assigned only after success, so scopeFilter_ still holds the previous
    // filter and can be put back on the cursor.
    ShowError(s.message());
    (void)drm_.setFilter(scopeFilter_);
    return;
  }
  LabelTitle->setText(rangeLabel(range.text));
  scopeFilter_ = range.filter;
  rangeText_ = range.text;
  scopeCount_ = int(passing);
  refresh(0);
  grid_->setFocus();
}

void RegisterWindow::ClearRange() {
  LabelTitle->setText(rangeLabel({}));
  (void)drm_.setFilter("");
  scopeFilter_.clear();
  rangeText_.clear();
  scopeCount_ = 0;
  refresh(0);
  grid_->setFocus();
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event) {
  // An unaccepted key event travels up to the parent widgets, which are filtered too; the focus
  // test lets runKey see each release once.
  if (event->type() != QEvent::KeyRelease || watched != QApplication::focusWidget()) return false;
  const bool handled = runKey(static_cast<QKeyEvent*>(event)->key());
  if (!handled && watched == grid_) drawPosition();
  return handled;
}
