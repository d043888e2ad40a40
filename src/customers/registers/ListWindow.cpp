// The customer list windows' common ground.
#include "customers/registers/ListWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/KeyReleaseGuard.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "customers/registers/RegisterView.h"
#include "platform/MessageBoxes.h"

namespace {

// Orders rows by the amount their cell shows ("1,234,567"), largest first.
class AmountOrder : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  // Compares the cells as numbers, since as text "9,000" would rank above "1,234,567". It stays
  // ascending; sortByAmount asks for the descending direction.
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    return amount(left) < amount(right);
  }

 private:
  static int64_t amount(const QModelIndex& index) {
    // "1,234,567" becomes 1234567. A cell without digits counts as 0, because stoll throws on an
    // empty string, and the cut at 18 digits keeps the value inside int64_t.
    const std::string digits = DigitsOnly(index.data().toString().toStdString());
    return digits.empty() ? 0 : std::stoll(digits.substr(0, 18));
  }
};

}  // namespace

// The base builds only the frame. A derived window must call setGrid before it is shown, because
// refresh, drawPosition and showEvent use grid_ and model_ without a null check.
ListWindow::ListWindow(const char* positionKey, const QString& heading, QWidget* parent)
    : QDialog(parent), positionKey_(positionKey) {
  installKeyReleaseGuard();  // the window acts on releases
  LabelTitle = new QLabel(rangeLabel({}));
  LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
  StaticTextRec = new QLabel;
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(heading));
  top->addWidget(LabelTitle);
  top->addStretch();
  top->addWidget(StaticTextRec);
  buttons_ = new QHBoxLayout;
  layout_ = new QVBoxLayout(this);
  layout_->addLayout(top);
  layout_->addLayout(buttons_);
  resize(1010, 606);
  FormPositionLoad(this, positionKey_, 100, 2);
}

void ListWindow::setGrid(xb::Table& shown, std::vector<TableColumn> columns,
                         std::map<std::string, int> orderColumns) {
  shown_ = &shown;
  columns_ = std::move(columns);
  orderColumns_ = std::move(orderColumns);
  // The model gets columns_, since the parameter was moved from just above. It reads `shown` by
  // reference, so the table must outlive it.
  model_ = new HighlightModel(shown, columns_, this);
  grid_ = makeRowGrid(model_);
  // Index 1 lies between the heading row and the button row added by the constructor.
  layout_->insertWidget(1, grid_);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &ListWindow::drawPosition);
}

QPushButton* ListWindow::addButton(const char* text, const char* name, const char* hint,
                                   std::function<void()> run) {
  auto* b = new QPushButton(QString::fromUtf8(text));
  b->setObjectName(QString::fromUtf8(name));
  // Reads the first character, so `hint` must be "" and not null for a button without a tooltip.
  if (*hint) b->setToolTip(QString::fromUtf8(hint));
  // The button never takes the keyboard focus, so the function keys go on reaching the grid after
  // a click. With autoDefault off, Enter does not press a button either.
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, std::move(run));
  buttons_->addWidget(b);
  return b;
}

void ListWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example on restoring a minimised window.
  // Refreshing then would lose the user's row.
  if (event->spontaneous()) return;
  // Done at show time, when the derived constructor has added its widgets. A child created later
  // would have its key releases missed.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  if (!opened_) {
    ShowError(opened_.message());
    // The reject waits for the event loop, so the window is not closed in the middle of its own
    // show event.
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  refresh(0, startAtLast_);
  QApplication::restoreOverrideCursor();
  grid_->setFocus();
}

// Accepting, rejecting and closing the dialog end here, so the position is saved on each of these
// ways out.
void ListWindow::done(int result) {
  FormPositionSave(this, positionKey_, y(), x());
  QDialog::done(result);
}

void ListWindow::refresh(uint32_t recNo, bool lastRow) {
  const std::string order = shown_->orderName();
  int column = -1;
  // Looks for the column whose field is the active order. An unnamed order matches none here, and
  // an entry in orderColumns_ overrides the result; -1 means no yellow column.
  for (size_t i = 0; i < columns_.size(); ++i)
    if (!order.empty() && columns_[i].field == order) column = int(i);
  if (auto it = orderColumns_.find(order); it != orderColumns_.end()) column = it->second;
  model_->setHighlightedColumn(column);
  model_->refresh();
  const int rows = model_->rowCount();
  // Looked up after the model was re-read, as the record may have moved or gone. A recNo of 0
  // gives -1 and so falls through to the last or first row.
  const int row = recNo ? viewRow(model_->rowOf(recNo)) : -1;
  if (row >= 0)
    grid_->selectRow(row);
  else if (rows > 0)
    grid_->selectRow(lastRow ? rows - 1 : 0);
  // Needed although selecting a row redraws too: an empty grid, or a row number that did not
  // change, sends no currentRowChanged.
  drawPosition();
}

void ListWindow::selectRecNo(uint32_t recNo) {
  // A record the grid does not show leaves the selection where it was.
  const int row = viewRow(model_->rowOf(recNo));
  if (row >= 0) grid_->selectRow(row);
  drawPosition();
}

uint32_t ListWindow::currentRecNo() const {
  return model_ ? model_->recNo(modelRow(grid_->currentIndex().row())) : 0;
}

int ListWindow::rowCount() const { return model_ ? model_->rowCount() : 0; }
int ListWindow::highlightedColumn() const { return model_->highlightedColumn(); }
QString ListWindow::positionText() const { return StaticTextRec->text(); }
QString ListWindow::rangeText() const { return LabelTitle->text(); }
QString ListWindow::trimmedRangeLabel() const { return LabelTitle->text().trimmed(); }

int ListWindow::viewRow(int row) const {
  // Without the sorting proxy, view rows and model rows are the same numbers. A negative row,
  // meaning none, passes through unchanged in both directions.
  if (!sorted_ || row < 0) return row;
  return sorted_->mapFromSource(model_->index(row, 0)).row();
}

int ListWindow::modelRow(int row) const {
  if (!sorted_ || row < 0) return row;
  return sorted_->mapToSource(sorted_->index(row, 0)).row();
}

// The proxy is created on the first call and then stays. For column -1 it hands the rows on in the
// model's own order, so viewRow and modelRow remain right.
void ListWindow::sortByAmount(int column) {
  if (!sorted_) {
    sorted_ = new AmountOrder(this);
    sorted_->setSourceModel(model_);
    sorted_->setDynamicSortFilter(true);
    grid_->setModel(sorted_);
    // setModel gave the grid a new selection model, so the connection made in setGrid no longer
    // reports row changes.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ListWindow::drawPosition);
  }
  sorted_->sort(column, Qt::DescendingOrder);
}

void ListWindow::withGridFrozen(const std::function<void()>& work) {
  grid_->setUpdatesEnabled(false);
  work();
  grid_->setUpdatesEnabled(true);
}

void ListWindow::setRangeLabel(const QString& text) {
  LabelTitle->setText(rangeLabel(text));
  // Paints at once instead of waiting for the event loop, which a long filter or count would hold
  // up.
  LabelTitle->repaint();
}

void ListWindow::withoutRange() { LabelTitle->hide(); }

void ListWindow::showProgress(const QString& text) {
  StaticTextRec->setText(text);
  StaticTextRec->repaint();
}

void ListWindow::drawPosition() {
  const int row = grid_->currentIndex().row();
  // Grid row 11 of 340 without a range gives "12 / 340", and no current row gives position 0. A
  // scopeCount_ above 0 replaces both with the count.
  StaticTextRec->setText(
      positionLabel(scopeCount_, uint32_t(row < 0 ? 0 : row + 1), positionTotal()));
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
  // An unused key release travels on to the parent widgets, which have this filter too. Accepting
  // it only from the focus widget keeps one release from running a key twice.
  if (event->type() != QEvent::KeyRelease || watched != QApplication::focusWidget()) return false;
  const bool handled = runKey(static_cast<QKeyEvent*>(event)->key());
  // Keys the window does not use, such as the arrows, may have moved the grid's row.
  if (!handled && watched == grid_) drawPosition();
  return handled;
}
