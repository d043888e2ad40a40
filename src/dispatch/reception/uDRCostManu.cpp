// The route fares window.
#include "dispatch/reception/uDRCostManu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "common/edit/EnterDelegate.h"
#include "common/xModuleSettings.h"
#include "data/tables/DriverTables.h"
#include "dispatch/reception/RouteFareModel.h"
#include "dispatch/reception/RouteFares.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {
const char* const kPositionKey = "DRManuCost";
const int kColumns = 6;

QPushButton* navButton(const QString& caption, QHBoxLayout* row) {
  auto* b = new QPushButton(caption);
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}
}  // namespace

TFormDRCostManu::TFormDRCostManu(const std::filesystem::path& dataFolder, QWidget* parent)
    : PlacedDialog(kPositionKey, parent), drc_(std::make_unique<xb::Table>()) {
  setWindowTitle(QStringLiteral("운행구간(별) 요금관리"));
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
  grid_->setItemDelegate(new EnterDelegate(
      [this] {
        const QModelIndex at = grid_->currentIndex();
        const uint32_t recNo = model_->recNo(at.row());
        if (enterDown_->isChecked()) {
          const QModelIndex below = model_->index(at.row() + 1, at.column());
          goToRecord(below.isValid() ? model_->recNo(below.row()) : recNo, at.column());
        } else if (at.column() + 1 < kColumns) {
          goToRecord(recNo, at.column() + 1);
        } else {
          const QModelIndex next = model_->index(at.row() + 1, 0);
          goToRecord(next.isValid() ? model_->recNo(next.row()) : recNo, 0);
        }
      },
      grid_));
  grid_->installEventFilter(this);
  layout->addWidget(grid_);

  auto* nav = new QHBoxLayout;
  connect(navButton(QStringLiteral("처음"), nav), &QPushButton::clicked, this,
          [this] { grid_->setCurrentIndex(model_->index(0, 0)); });
  connect(navButton(QStringLiteral("이전"), nav), &QPushButton::clicked, this, [this] {
    grid_->setCurrentIndex(model_->index(std::max(0, grid_->currentIndex().row() - 1), 0));
  });
  connect(navButton(QStringLiteral("다음"), nav), &QPushButton::clicked, this, [this] {
    const int row = std::min(model_->rowCount() - 1, grid_->currentIndex().row() + 1);
    grid_->setCurrentIndex(model_->index(row, 0));
  });
  connect(navButton(QStringLiteral("마지막"), nav), &QPushButton::clicked, this,
          [this] { grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0)); });
  connect(navButton(QStringLiteral("추가"), nav), &QPushButton::clicked, this,
          &TFormDRCostManu::InsertRow);
  QPushButton* remove = navButton(QStringLiteral("삭제[F4]"), nav);
  remove->setToolTip(QStringLiteral("현재위치의 내용을 삭제합니다."));
  connect(remove, &QPushButton::clicked, this, &TFormDRCostManu::DeleteRow);
  connect(navButton(QStringLiteral("새로고침"), nav), &QPushButton::clicked, this, [this] {
    const QModelIndex at = grid_->currentIndex();
    goToRecord(model_->recNo(at.row()), std::max(0, at.column()));
  });
  nav->addStretch();
  connect(navButton(QStringLiteral("종료[Esc]"), nav), &QPushButton::clicked, this,
          &QDialog::reject);
  layout->addLayout(nav);

  connect(order_, &QCheckBox::toggled, this, &TFormDRCostManu::applyOrder);
  for (QRadioButton* r : {enterRight, enterDown_})
    connect(r, &QRadioButton::clicked, grid_, qOverload<>(&QWidget::setFocus));
  // A reset (the rows read again after a write) keeps the operator's cell.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    keptRecNo_ = model_->recNo(grid_->currentIndex().row());
    keptColumn_ = std::max(0, grid_->currentIndex().column());
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    const int row = model_->rowOf(keptRecNo_);
    grid_->setCurrentIndex(model_->index(row < 0 ? 0 : row, keptColumn_));
    showPosition();
  });
  model_->refresh();
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TFormDRCostManu::showPosition);
  grid_->setCurrentIndex(model_->index(0, 0));
  loadPosition(100, 12);
}

TFormDRCostManu::~TFormDRCostManu() = default;

void TFormDRCostManu::applyOrder() {
  const QModelIndex at = grid_->currentIndex();
  const uint32_t recNo = model_->recNo(at.row());
  if (order_->isChecked())
    drc_->setOrder("DRC12");
  else
    drc_->setOrder(0);
  model_->setFirstColumnMarked(order_->isChecked());
  goToRecord(recNo, std::max(0, at.column()));
  grid_->setFocus();
}

void TFormDRCostManu::goToRecord(uint32_t recNo, int column) {
  model_->refresh();
  const int row = model_->rowOf(recNo);
  grid_->setCurrentIndex(model_->index(row < 0 ? 0 : row, column));
  showPosition();
}

void TFormDRCostManu::showPosition() {
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  if (recNo == 0 || !drc_->goTo(recNo).isOk()) {
    position_->clear();
    return;
  }
  position_->setText(cp949::toQString(routePositionLabel(*drc_, order_->isChecked())));
}

void TFormDRCostManu::InsertRow() {
  xb::RowEdit edit = xb::RowEdit::append(*drc_);
  xb::Status s = edit.ok() ? edit.commit() : edit.status();
  if (!s.isOk()) {
    ShowError(s.message());
    return;
  }
  goToRecord(drc_->recNo(), 0);
  grid_->setFocus();
}

void TFormDRCostManu::DeleteRow() {
  const QModelIndex at = grid_->currentIndex();
  const uint32_t recNo = model_->recNo(at.row());
  if (recNo == 0 || !drc_->goTo(recNo).isOk() || drc_->deleted()) return;
  if (ConfirmYesNo(cp949::toQString(routeDeleteQuestion(*drc_)))) {
    if (xb::Status s = deleteRoute(*drc_, recNo); !s.isOk()) ShowError(s.message());
    const QModelIndex next = model_->index(at.row() + 1, 0);
    goToRecord(next.isValid() ? model_->recNo(next.row()) : model_->recNo(at.row() - 1), 0);
  }
  grid_->setFocus();
}

void TFormDRCostManu::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F4) {
    DeleteRow();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFormDRCostManu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
    DeleteRow();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormDRCostManu::done(int result) {
  drc_->close();
  model_->refresh();
  PlacedDialog::done(result);
}
