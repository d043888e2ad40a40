// The route fares window.
#include "dispatch/reception/uDRCostManu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "common/edit/EnterDelegate.h"
#include "common/xModuleSettings.h"
#include "data/tables/DriverTables.h"
#include "dispatch/reception/RouteFareModel.h"
#include "dispatch/reception/RouteFares.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {
// Runs the route fares window: a grid over the model, a navigator row, an order box and a choice
// of where Enter moves. Typed cells gather in the model's draft, and postDraft() is the gate that
// saving, sorting, inserting, refreshing, deleting, closing and leaving the row pass through; when
// it fails, the action stops and the operator is led back to the draft. The model and the window
// share one table cursor, so code that needs a record moves the cursor there first. Rows are
// remembered by record number, since row numbers change when the rows are read again.
const char* const kPositionKey = "DRManuCost";
const int kColumns = 6;

QPushButton* navButton(const QString& caption, QHBoxLayout* row) {
  auto* b = new QPushButton(caption);
  // In a dialog an auto-default button would answer Enter, which here belongs to the grid.
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}
}  // namespace

TFormDRCostManu::TFormDRCostManu(const std::filesystem::path& dataFolder, QWidget* parent)
    : PlacedDialog(kPositionKey, parent), drc_(std::make_unique<xb::Table>()) {
  setWindowTitle(QStringLiteral("운행구간(별) 요금관리"));
  // A failed open is told and the window is still built.
  if (xb::Status s = DRCTableOpen(*drc_, dataFolder); !s.isOk()) ShowError(s.message());
  drc_->setOrder(0);  // entry order until the order box is ticked
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("  운행 접수시 구간별 요금은 자동으로 관리됩니다")));

  auto* options = new QHBoxLayout;
  order_ = new QCheckBox(QStringLiteral("출발지로 정 렬"));
  auto* enterRight = new QRadioButton(QStringLiteral("Enter:우측이동"));
  enterDown_ = new QRadioButton(QStringLiteral("Enter:아래이동"));
  enterRight->setChecked(true);
  for (QWidget* w : {static_cast<QWidget*>(order_), static_cast<QWidget*>(enterRight),
                     static_cast<QWidget*>(enterDown_)})
    options->addWidget(w);
  position_ = new QLabel;
  options->addStretch();
  options->addWidget(position_);
  layout->addLayout(options);

  model_ = new RouteFareModel(*drc_, this);
  grid_ = new QTableView;
  grid_->setModel(model_);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed);
  model_->applyColumnWidths(*grid_);
  grid_->setItemDelegate(new EnterDelegate([this] { moveOnAfterEnter(); }, grid_));
  // Lets F4 and Insert be handled before the grid sees them.
  grid_->installEventFilter(this);
  layout->addWidget(grid_);

  auto* nav = new QHBoxLayout;
  connect(navButton(QStringLiteral("처음"), nav), &QPushButton::clicked, this,
          [this] { grid_->setCurrentIndex(model_->index(0, 0)); });
  connect(navButton(QStringLiteral("이전"), nav), &QPushButton::clicked, this, [this] {
    grid_->setCurrentIndex(model_->index(std::max(0, grid_->currentIndex().row() - 1), 0));
  });
  connect(navButton(QStringLiteral("다음"), nav), &QPushButton::clicked, this, [this] {
    // In an empty grid this gives -1, hence an invalid index and no current cell.
    const int row = std::min(model_->rowCount() - 1, grid_->currentIndex().row() + 1);
    grid_->setCurrentIndex(model_->index(row, 0));
  });
  connect(navButton(QStringLiteral("마지막"), nav), &QPushButton::clicked, this,
          [this] { grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0)); });
  connect(navButton(QStringLiteral("추가"), nav), &QPushButton::clicked, this,
          &TFormDRCostManu::InsertRow);
  connect(navButton(QStringLiteral("저장"), nav), &QPushButton::clicked, this,
          &TFormDRCostManu::PostRow);
  connect(navButton(QStringLiteral("취소"), nav), &QPushButton::clicked, this,
          &TFormDRCostManu::CancelRow);
  connect(navButton(QStringLiteral("새로고침"), nav), &QPushButton::clicked, this,
          &TFormDRCostManu::RefreshRows);
  QPushButton* remove = navButton(QStringLiteral("삭제[F4]"), nav);
  remove->setToolTip(QStringLiteral("현재위치의 내용을 삭제합니다."));
  connect(remove, &QPushButton::clicked, this, &TFormDRCostManu::DeleteRow);
  nav->addStretch();
  connect(navButton(QStringLiteral("종료[Esc]"), nav), &QPushButton::clicked, this,
          &QDialog::reject);
  layout->addLayout(nav);

  connect(order_, &QCheckBox::toggled, this, &TFormDRCostManu::applyOrder);
  for (QRadioButton* r : {enterRight, enterDown_})
    connect(r, &QRadioButton::clicked, grid_, qOverload<>(&QWidget::setFocus));
  // A reset (the rows read again after a write) keeps the operator's cell.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    const QModelIndex at = grid_->currentIndex();
    keptRecNo_ = model_->recNo(at.row());
    keptColumn_ = std::max(0, at.column());
    // A new row has record number 0 and could not be found again by it, so being on the draft is
    // remembered separately.
    keptDraft_ = at.isValid() && at.row() == model_->draftRow();
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    int row = keptDraft_ ? model_->draftRow() : model_->rowOf(keptRecNo_);
    grid_->setCurrentIndex(model_->index(row < 0 ? 0 : row, keptColumn_));
    showPosition();
  });
  connect(model_, &RouteFareModel::cellRefused, this, [this](const QModelIndex&, const QString&) {
    // Told once the editor has closed: a box over an open editor would
    // take its focus and have the cell handed in again.
    if (std::exchange(refusalQueued_, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
          refusalQueued_ = false;
          // Asked again when the notice runs, because the cell may have been corrected or the row
          // cancelled since it was queued.
          const QModelIndex refused = model_->refusedCell();
          if (!refused.isValid()) return;
          ShowError(refused.data(Qt::ToolTipRole).toString());
          backToDraft();
        },
        Qt::QueuedConnection);
  });
  model_->refresh();
  // Leaving the row being changed posts it, as the navigator's post does.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now) {
            const int draft = model_->draftRow();
            // post() reads the rows again, and the reset handler then sets the current cell.
            // Without posting_ that move could look like leaving the row and start a second post
            // inside the first.
            if (!posting_ && draft >= 0 && now.row() != draft && !postDraft()) return;
            showPosition();
          });
  grid_->setCurrentIndex(model_->index(0, 0));
  loadPosition(100, 12);
}

TFormDRCostManu::~TFormDRCostManu() = default;

// The box has already changed when this runs. If the row cannot be posted, it is set back with its
// signals blocked, or the change would call this method again.
void TFormDRCostManu::applyOrder() {
  if (!postDraft()) {
    const QSignalBlocker still(order_);
    order_->setChecked(!order_->isChecked());
    return;
  }
  const QModelIndex at = grid_->currentIndex();
  // Taken before the order changes: the same row number may stand for another record afterwards.
  const uint32_t recNo = model_->recNo(at.row());
  if (order_->isChecked())
    drc_->setOrder("DRC12");
  else
    drc_->setOrder(0);
  model_->setFirstColumnMarked(order_->isChecked());
  goToRecord(recNo, std::max(0, at.column()));
  grid_->setFocus();
}

// Reads the rows again and selects the record wherever it now stands. One that is no longer among
// them, or number 0, leads to the first row.
void TFormDRCostManu::goToRecord(uint32_t recNo, int column) {
  model_->refresh();
  const int row = model_->rowOf(recNo);
  grid_->setCurrentIndex(model_->index(row < 0 ? 0 : row, column));
  showPosition();
}

void TFormDRCostManu::showPosition() {
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // The label is worked out from the cursor, which is moved to the current row here. A new row has
  // no record, so its label stays empty.
  if (recNo == 0 || !drc_->goTo(recNo).isOk()) {
    position_->clear();
    return;
  }
  position_->setText(cp949::toQString(routePositionLabel(*drc_, order_->isChecked())));
}

void TFormDRCostManu::moveOnAfterEnter() {
  if (model_->refusedCell().isValid()) return;  // stays for the correction
  const QModelIndex at = grid_->currentIndex();
  QModelIndex to;
  // Moving right wraps from the last column: from row 2, column 5 it goes to row 3, column 0.
  // Behind the last row the index is invalid and the current cell stays.
  if (enterDown_->isChecked())
    to = model_->index(at.row() + 1, at.column());
  else if (at.column() + 1 < kColumns)
    to = model_->index(at.row(), at.column() + 1);
  else
    to = model_->index(at.row() + 1, 0);
  if (to.isValid()) grid_->setCurrentIndex(to);
}

// True also when there was nothing to post, so callers can go on. After a success the rows have
// been read again, and indexes taken before the call must be fetched anew.
bool TFormDRCostManu::postDraft() {
  if (model_->draftRow() < 0) return true;
  const QModelIndex at = grid_->currentIndex();
  // The current cell may have left the draft already, when the move itself caused the post. The
  // operator then stays on the row he went to instead of being taken to the written one. A new row
  // with nothing typed writes no record, so the number is 0 and the first row is selected.
  const bool onDraft = at.row() == model_->draftRow();
  const uint32_t stay = model_->recNo(at.row());  // before the rows are read again
  uint32_t written = 0;
  posting_ = true;
  const xb::Status s = model_->post(&written);
  posting_ = false;
  if (!s.isOk()) {
    ShowError(s.message());
    // Queued, so that a change of the current cell that led here is finished before the cell is
    // set back.
    QMetaObject::invokeMethod(this, &TFormDRCostManu::backToDraft, Qt::QueuedConnection);
    return false;
  }
  goToRecord(onDraft ? written : stay, std::max(0, at.column()));
  return true;
}

void TFormDRCostManu::backToDraft() {
  const int row = model_->draftRow();
  // The draft can be gone by now, as when its record was deleted and post() forgot it.
  if (row < 0) return;
  const QModelIndex refused = model_->refusedCell();
  grid_->setCurrentIndex(refused.isValid() ? refused
                                           : model_->index(row, std::max(0, grid_->currentIndex().column())));
  grid_->setFocus();
  // Opens the editor just for a refused cell; after another failure, such as a row that could not
  // be locked, the operator is put back on the row.
  if (refused.isValid()) grid_->edit(refused);
}

void TFormDRCostManu::InsertRow() {
  // insertDraft() requires that no row is being changed.
  if (!postDraft()) return;
  grid_->setCurrentIndex(model_->index(model_->insertDraft(), 0));
  grid_->setFocus();
}

void TFormDRCostManu::PostRow() {
  postDraft();
  grid_->setFocus();
}

void TFormDRCostManu::CancelRow() {
  const QModelIndex at = grid_->currentIndex();
  // Read while the draft still exists: 0 tells a new row, which has no record to return to after
  // cancel().
  const uint32_t recNo = model_->recNo(at.row());
  model_->cancel();
  if (recNo == 0)  // the new row dropped: the last row instead
    grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, std::max(0, at.column())));
  else
    goToRecord(recNo, std::max(0, at.column()));
  grid_->setFocus();
}

void TFormDRCostManu::RefreshRows() {
  if (!postDraft()) return;
  const QModelIndex at = grid_->currentIndex();
  goToRecord(model_->recNo(at.row()), std::max(0, at.column()));
  grid_->setFocus();
}

void TFormDRCostManu::DeleteRow() {
  const QModelIndex at = grid_->currentIndex();
  if (at.row() == model_->draftRow() && model_->recNo(at.row()) == 0) {
    CancelRow();  // a new row not yet posted has nothing to delete
    return;
  }
  if (!postDraft()) return;
  // Fetched again, because postDraft() may have read the rows anew and moved the current cell.
  const QModelIndex here = grid_->currentIndex();
  const uint32_t recNo = model_->recNo(here.row());
  // Puts the cursor on the record, which the question reads its two place names from, and passes
  // over a row deleted in the meantime.
  if (recNo == 0 || !drc_->goTo(recNo).isOk() || drc_->deleted()) return;
  if (ConfirmYesNo(cp949::toQString(routeDeleteQuestion(*drc_)))) {
    if (xb::Status s = deleteRoute(*drc_, recNo); !s.isOk()) ShowError(s.message());
    // The model still holds the rows as they were before the delete, so the neighbours can be
    // looked up: with rows 0 to 4, deleting row 4 finds no row 5 and goes to row 3.
    const QModelIndex next = model_->index(here.row() + 1, 0);
    goToRecord(next.isValid() ? model_->recNo(next.row()) : model_->recNo(here.row() - 1), 0);
  }
  grid_->setFocus();
}

// F4 deletes the current row; Insert adds one, as 추가 does.
bool TFormDRCostManu::rowKey(int key) {
  if (key == Qt::Key_F4)
    DeleteRow();
  else if (key == Qt::Key_Insert)
    InsertRow();
  else
    return false;
  return true;
}

void TFormDRCostManu::keyPressEvent(QKeyEvent* event) {
  if (!rowKey(event->key())) QDialog::keyPressEvent(event);
}

bool TFormDRCostManu::eventFilter(QObject* watched, QEvent* event) {
  // Answering true ends the key here; otherwise it could go on to keyPressEvent() and run the
  // command twice.
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      rowKey(static_cast<QKeyEvent*>(event)->key()))
    return true;
  return QDialog::eventFilter(watched, event);
}

void TFormDRCostManu::done(int result) {
  // Esc and the close button come through here by way of reject(), so a row that cannot be posted
  // holds the window open for them too.
  if (!postDraft()) return;  // kept open for the correction; 취소 drops the row
  drc_->close();
  // The model reads from the table just closed, so it is refreshed to let go of the rows it held.
  model_->refresh();
  PlacedDialog::done(result);
}
