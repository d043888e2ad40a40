// The live driver board.
#include "dispatch/attendance/uDRDayView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/grids/TableModel.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/TripTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {
// Shows one day of the month attendance table as a live grid, with a context menu that changes a
// driver's state and a button that recounts the day. Three table handles are kept apart: display_
// is filtered, ordered and read by the grid, update_ is written through the board functions, and
// drd_ is scanned by the recount. showEvent fixes the day, opens the handles and builds a model
// for that day; closing the window or showing it again closes them. The timer drives Refresh while
// the window is active, and SetState and Recount stop it while they write.
const char* const kBoardPositionKey = "FormDRDayView";
const int kBoardRefreshMs = 7000;
const Qt::Alignment kBoardRight = Qt::AlignRight | Qt::AlignVCenter;

// A glyph column: `glyph` when the day's state field holds `state`
// (" " standing for every state but "D" and "R": waiting).
TableColumn stateColumn(const std::string& stateField, QString caption, QString glyph, char state) {
  return {stateField,
          std::move(caption),
          4,
          WidthUnit::Characters,
          Qt::AlignLeft | Qt::AlignVCenter,
          [glyph, state](std::string_view raw, const xb::Table&) {
            // An empty field counts as waiting, like any letter but D and R, so each row shows its
            // glyph in exactly one of the three state columns.
            const char stored = raw.empty() ? ' ' : raw[0];
            const bool waiting = stored != 'D' && stored != 'R';
            return (state == ' ' ? waiting : stored == state) ? glyph : QString();
          }};
}

// The field names carry the day, so these columns fit one day only and showEvent builds them anew
// at each showing.
std::vector<TableColumn> boardColumns(const std::string& dd) {
  const std::string day = "D" + dd;
  return {{"DRMON02", QStringLiteral("드라이버"), 10},
          stateColumn(day + "M", QStringLiteral("대기"), QStringLiteral(" ◇"), ' '),
          stateColumn(day + "M", QStringLiteral("운행"), QStringLiteral(" ◆"), 'D'),
          stateColumn(day + "M", QStringLiteral("복귀"), QStringLiteral(" ◈"), 'R'),
          {day + "C", QStringLiteral("횟수"), 5, WidthUnit::Characters, kBoardRight, formatNumber},
          amountColumn(day + "D", QStringLiteral("   운행금액"), 12),
          {day + "A", QStringLiteral("운행현황(접수시간+지역)"), 30}};
}
}  // namespace

TFormDRDayView::TFormDRDayView(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window),
      context_(context),
      display_(std::make_unique<xb::Table>()),
      update_(std::make_unique<xb::Table>()),
      drd_(std::make_unique<xb::Table>()) {
  setObjectName(kBoardPositionKey);
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableView;
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->setToolTip(
      QStringLiteral("선택된 자료에서 마우스 우측 버튼을 누르면 작업메뉴를 선택하실수 있습니다"));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(grid_, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(
      new QLabel(QStringLiteral("선택한 드라이버에서 마우스 우측버튼 메뉴로 상태를 변경")));
  order_ = new QComboBox;
  order_->addItems({QStringLiteral("운행지시순으로 정렬"), QStringLiteral("드라이버순으로 정렬")});
  order_->setToolTip(QStringLiteral("자료 순서를 정렬합니다"));
  bottom->addWidget(order_);
  recount_ = new QPushButton(QStringLiteral("현재 드라이버 횟수/금액 재계산"));
  recount_->setToolTip(QStringLiteral("금일 드라이버 운행횟수/금액을 재계산합니다"));
  recount_->setAutoDefault(false);
  bottom->addWidget(recount_);
  layout->addLayout(bottom);

  menu_ = new QMenu(this);
  info_ = menu_->addAction(QString());
  menu_->addSeparator();
  const std::pair<QString, board::DriverState> states[] = {
      {QStringLiteral("운행대기로 변경"), board::DriverState::Waiting},
      {QStringLiteral("운행상태로 변경"), board::DriverState::Driving},
      {QStringLiteral("복귀상태로 변경"), board::DriverState::Returned}};
  // Each action captures its own copy of the state, because the loop variable is gone by the time
  // the menu is used.
  for (const auto& [caption, state] : states)
    connect(menu_->addAction(caption), &QAction::triggered, this,
            [this, state = state] { SetState(state); });
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PrepareMenu();
    menu_->exec(grid_->viewport()->mapToGlobal(at));
  });

  timer_ = new QTimer(this);
  timer_->setInterval(kBoardRefreshMs);
  connect(timer_, &QTimer::timeout, this, &TFormDRDayView::Refresh);
  connect(order_, &QComboBox::currentIndexChanged, this, &TFormDRDayView::applyOrder);
  connect(recount_, &QPushButton::clicked, this, &TFormDRDayView::Recount);
  FormPositionLoad(this, kBoardPositionKey, 70, 0);
}

// The model is a child of this widget and is destroyed after the table members, so the tables are
// closed and the model refreshed here, while both still exist.
TFormDRDayView::~TFormDRDayView() { closeTables(); }

void TFormDRDayView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show event can come without a close before it, so handles from an earlier showing are closed
  // before the day may change.
  closeTables();
  day_ = context_.operatingDate();
  dd_ = SubStr(day_, 9, 2);
  setWindowTitle(QStringLiteral("운행 상황 ( %1 )").arg(QString::fromStdString(day_)));
  const std::string month = SubStr(day_, 1, 4) + SubStr(day_, 6, 2);
  // Each step runs only if the one before succeeded, and the first error is the one shown. For
  // "2024.03.05" the month is "202403" and dd_ is "05".
  xb::Status s = DRMONTableOpen(*display_, month, context_.dataFolder());
  if (s) s = display_->setFilter(board::dayFilter(dd_));
  if (s) s = DRMONTableOpen(*update_, month, context_.dataFolder());
  if (s) s = DRDTableOpen(*drd_, context_.dataFolder());
  if (!s) ShowError(s.message());
  update_->setOrder("DRMON02");
  // The grid gets the new model before the old one is deleted, so it never points at a destroyed
  // model.
  TableModel* old = model_;
  model_ = new TableModel(*display_, boardColumns(dd_), this);
  grid_->setModel(model_);
  model_->applyColumnWidths(*grid_);
  delete old;
  applyOrder();
  grid_->selectRow(model_->rowCount() - 1);  // the latest activity, whatever the order
}

void TFormDRDayView::closeEvent(QCloseEvent* event) {
  // Stopped before the tables close, so that no tick refreshes the grid from closed tables.
  timer_->stop();
  closeTables();
  FormPositionSave(this, kBoardPositionKey, y(), x());
  QWidget::closeEvent(event);
}

void TFormDRDayView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    // Gaining activation starts a full interval; losing it, or having no open table, stops the
    // refresh.
    if (isActiveWindow() && display_->isOpen())
      timer_->start();
    else
      timer_->stop();
  }
  QWidget::changeEvent(event);
}

void TFormDRDayView::closeTables() {
  for (xb::Table* t : {display_.get(), update_.get(), drd_.get()}) t->close();
  // The refresh makes the model take note that its table is closed instead of keeping rows from
  // it.
  if (model_) model_->refresh();
}

void TFormDRDayView::restartTimer() {
  // Tests the same condition as changeEvent, so a write that ends while another window is active
  // leaves the timer off until this one is activated.
  if (isActiveWindow() && display_->isOpen()) timer_->start();
}

void TFormDRDayView::applyOrder() {
  if (!model_) return;
  grid_->setEnabled(false);
  // Entry 0 orders by the day's activity field, D05A for day 05, where the latest activity is the
  // last row; ordering by name starts at the first row instead.
  const bool byDispatch = order_->currentIndex() == 0;
  if (byDispatch)
    display_->setOrder("D" + dd_ + "A");
  else
    display_->setOrder("DRMON02");
  model_->refresh();
  grid_->selectRow(byDispatch ? model_->rowCount() - 1 : 0);
  grid_->setEnabled(true);
}

void TFormDRDayView::Refresh() {
  if (!model_) return;
  // The selection is held by record number because a changed activity can move the row. A driver
  // who has left the filter is not found, and the selection is then not set again.
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  model_->refresh();
  const int row = model_->rowOf(recNo);
  if (row >= 0) grid_->selectRow(row);
}

std::string TFormDRDayView::selectedName() {
  const uint32_t recNo = model_ ? model_->recNo(grid_->currentIndex().row()) : 0;
  // goTo also leaves display_ standing on the selected record, which PrepareMenu relies on when it
  // reads the trips and amount after this call.
  if (recNo == 0 || !display_->goTo(recNo).isOk()) return {};
  return display_->getString("DRMON02");
}

void TFormDRDayView::PrepareMenu() {
  const std::string name = selectedName();
  if (name.empty()) {
    info_->setText(QString());
    return;
  }
  info_->setText(QStringLiteral("%1 ( %2 / %3 )")
                     .arg(cp949::toQString(TrimStr(name)))
                     .arg(display_->getInt("D" + dd_ + "C"))
                     .arg(display_->getInt("D" + dd_ + "D")));
}

void TFormDRDayView::SetState(board::DriverState state) {
  const std::string name = selectedName();
  if (name.empty()) return;
  timer_->stop();
  // The name, not the record position, leads to the row in update_, so the write does not move the
  // grid's own table.
  if (xb::Status s = board::setDriverState(*update_, name, dd_, state, context_.now().time()); !s)
    ShowError(s.message());
  Refresh();
  restartTimer();
}

void TFormDRDayView::Recount() {
  // drd_ is the last table showEvent opens, and only after the others succeeded, so an open drd_
  // means update_ is open and model_ exists.
  if (!drd_->isOpen()) return;
  timer_->stop();
  if (xb::Status s = board::recountDay(*drd_, *update_, day_); !s) ShowError(s.message());
  model_->refresh();
  grid_->selectRow(model_->rowCount() - 1);
  grid_->setFocus();
  restartTimer();
}
