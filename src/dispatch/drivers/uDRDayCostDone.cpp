// The deposit list of closed trips.
#include "dispatch/drivers/uDRDayCostDone.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/grids/RowGrid.h"
#include "common/grids/TableModel.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/CodeTables.h"
#include "data/tables/DriverTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/drivers/DepositRules.h"
#include "dispatch/drivers/uDRDayCostIN.h"
#include "dispatch/drivers/uDRDriverMenu.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Runs the list of closed trips on which the desk settles driver deposits. The first show opens
// three tables, which stay open until the dialog is done. A span button or the driver picker
// rebuilds the filter on drh_, and the model, the count label and the selected row follow from it.
// Settling works on the record under the grid's current row: it first tries to stamp the deposit
// date and, when nothing was stamped, lends the same cursor to the entry dialog. The caller has to
// fill in the deposit date and settings before showing the dialog.
struct DepositSpan {
  const char* caption;
  int count;
  // Picks the unit of count: {7, false} means seven days, {3, true} means three months.
  bool months;
};
// A row's index is the argument of SetSpan and the value kept in span_, so reordering the rows
// changes what SetSpan(0) shows on opening.
const DepositSpan kDepositSpans[] = {{"최근1일간내역", 1, false},
                                     {"최근7일간내역", 7, false},
                                     {"최근1개월내역", 1, true},
                                     {"최근3개월내역", 3, true}};

std::vector<TableColumn> depositColumns() {
  auto amount = [](const char* field, const char* caption) {
    return amountColumn(field, QString::fromUtf8(caption), 9);
  };
  return {{"DRH10", QStringLiteral("드라이버"), 10},
          amount("DRH14", "   입금액"),
          {"DRH16", QStringLiteral("입금일자"), 10},
          {"DRH04", QStringLiteral("접수일자"), 10},
          amount("DRH11", "운행요금"),
          {"DRH41", QStringLiteral("서비스"), 4},
          amount("DRH24", "추가/대기"),
          {"DRH13", QStringLiteral("업소명"), 14},
          amount("DRH23", "업소지급"),
          {"DRH06", QStringLiteral("출발지"), 12},
          {"DRH08", QStringLiteral("도착지"), 12},
          {"DRH12", QStringLiteral("휴대폰번호"), 13},
          {"DRH07", QStringLiteral("예약"), 5},
          {"DRH03", QStringLiteral("차량번호"), 12},
          {"DRH20", QStringLiteral("취소"), 4}};
}

}  // namespace

TFormDRDayCostDone::TFormDRDayCostDone(AppContext& context, QWidget* parent)
    : PlacedDialog("DRDayCostDone", parent), context_(context) {
  setObjectName(QStringLiteral("FormDRDayCostDone"));
  setWindowTitle(QStringLiteral("마감자료 드라이버별 입금처리"));
  model_ = std::make_unique<TableModel>(drh_, depositColumns());
  grid_ = makeRowGrid(model_.get());
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  count_ = new QLabel;
  count_->setObjectName(QStringLiteral("LabelCount"));
  spanLabel_ = new QLabel;
  auto* spans = new QHBoxLayout;
  for (int i = 0; i < int(std::size(kDepositSpans)); ++i) {
    auto* b = new QPushButton(QString::fromUtf8(kDepositSpans[i].caption));
    // An auto-default button would be pressed by Enter while the user works in the dialog.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] { SetSpan(i); });
    spans->addWidget(b);
  }
  const struct {
    const char* caption;
    const char* hint;
    void (TFormDRDayCostDone::*run)();
  } commands[] = {
      {"입금처리[Space]", "현재 입금일자로 입금처리합니다", &TFormDRDayCostDone::Settle},
      {"전체입금액[F10]", "현재 모든 자료의 입금액 합계를 확인합니다",
       &TFormDRDayCostDone::ShowTotals},
      {"드라이버선택[F11]", "지정한 드라이버 운행자료만 보여줍니다",
       &TFormDRDayCostDone::ChooseDriver}};
  for (const auto& c : commands) {
    auto* b = new QPushButton(QString::fromUtf8(c.caption));
    b->setToolTip(QString::fromUtf8(c.hint));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, c.run);
    spans->addWidget(b);
  }
  auto* all = new QHBoxLayout;
  all->addWidget(spanLabel_);
  all->addStretch();
  all->addWidget(count_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(spans);
  layout->addLayout(all);
  layout->addWidget(grid_, 1);
  resize(1000, 600);
  loadPosition(150, 2);
  installKeyPreview(this, [this](QObject* target, QKeyEvent* key) { return onKey(target, key); });
}

// Defined here because the header only forward-declares TableModel, and unique_ptr needs the
// complete type to delete it.
TFormDRDayCostDone::~TFormDRDayCostDone() = default;

void TFormDRDayCostDone::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A second show must neither append the date to the title again nor reopen the tables. The work
  // waits for the show because DepositDate is set after construction.
  if (std::exchange(shown_, true)) return;
  setWindowTitle(windowTitle() +
                 QStringLiteral(" ( 입금일자 : %1 )").arg(cp949::toQString(DepositDate)));
  for (auto [table, open] : {std::pair{&drh_, &DRHTableOpen}, std::pair{&drn_, &DRNTableOpen},
                             std::pair{&slwith_, &SLWITHTableOpen}}) {
    if (xb::Status s = open(*table, context_.dataFolder()); !s) {
      ShowError(s.message());
      return;
    }
  }
  // The entry dialog finds a driver by name through this cursor, so it needs the tag DRN03.
  drn_.setOrder("DRN03");
  SetSpan(0);
}

int TFormDRDayCostDone::rowCount() const { return model_->rowCount(); }
QString TFormDRDayCostDone::countText() const { return count_->text(); }

// Combines the current span with an optional driver name; an empty name lists all drivers. If the
// filter is refused, the method returns before the refresh, so the count label keeps its earlier
// text.
void TFormDRDayCostDone::applyFilter(const std::string& driver) {
  const DepositSpan& span = kDepositSpans[span_];
  const std::string filter =
      depositListFilter(depositBaseFilter(DepositDate, span.count, span.months), driver);
  drh_.setOrder(0);
  if (xb::Status s = drh_.setFilter(filter); !s) {
    ShowError(s.message());
    return;
  }
  // The tag is selected again only after the filter is in place, and the cursor then goes to the
  // first trip in driver order, which SetSpan selects.
  drh_.setOrder("DRH10");
  (void)drh_.goTop();
  model_->refresh();
  count_->setText(QStringLiteral("%1 건").arg(model_->rowCount()));
}

// Also drops a driver limit, since it filters with an empty name; F12 uses this by passing the
// span already shown. Calls before the table is open, or with an index outside 0 to 3, do nothing.
void TFormDRDayCostDone::SetSpan(int span) {
  if (!drh_.isOpen() || span < 0 || span >= int(std::size(kDepositSpans))) return;
  span_ = span;
  spanLabel_->setText(QString::fromUtf8(kDepositSpans[span].caption));
  applyFilter("");
  selectRecord(drh_.eof() ? 0 : drh_.recNo());
  grid_->setFocus();
}

void TFormDRDayCostDone::selectRecord(uint32_t recNo) {
  // A negative row means the record is not in the list; the selection then stays as it is.
  const int row = model_->rowOf(recNo);
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, 0));
}

// Settles the trip in the grid's current row and moves one row down, so that repeated Space
// presses work through the list.
void TFormDRDayCostDone::Settle() {
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // Record number 0 stands for no current row, as in an empty list.
  if (recNo == 0 || !drh_.goTo(recNo).isOk()) return;
  bool stamped = false;
  if (xb::Status s = stampDeposit(drh_, depositRowOf(drh_), DepositDate, &stamped); !s) {
    ShowError(s.message());
    return;
  }
  // A successful status without a stamp means the trip still needs an entry. The cursor is put
  // back on the trip first, because the entry dialog reads its trip from drh_.
  if (!stamped) {
    (void)drh_.goTo(recNo);
    TFormDRDayCostIN entry(drh_, drn_, fareDepositTable(slwith_), this);
    entry.DepositDate = DepositDate;
    entry.AmountInThousands = AmountInThousands;
    entry.DepositType = DepositType;
    entry.DepositValue = DepositValue;
    entry.exec();
  }
  // The row comes from the grid and not from drh_, whose cursor the entry's Continue may have
  // moved on to other trips.
  const int row = grid_->currentIndex().row();
  model_->refresh();
  // Stops at the last row: with 5 rows, row 1 leads to row 2, but row 4 stays at row 4.
  grid_->setCurrentIndex(model_->index(std::min(row + 1, model_->rowCount() - 1), 0));
}

void TFormDRDayCostDone::ChooseDriver() {
  TFormDRDriverMenu picker(context_, this);
  if (picker.exec() == QDialog::Accepted) {
    // The chosen span stays in force; only the driver is added. The last trip in the list is then
    // selected, where SetSpan selects the first.
    applyFilter(picker.Result.name);
    (void)drh_.goBottom();
    selectRecord(drh_.eof() ? 0 : drh_.recNo());
  }
  grid_->setFocus();
}

void TFormDRDayCostDone::ShowTotals() {
  int64_t count = 0, sum = 0;
  depositTotals(drh_, &count, &sum);
  // The message is joined as CP949 bytes and converted once; the digits are ASCII, which CP949
  // shares.
  ShowInfo(cp949::toQString(
      cp949::fromUtf8Lossy("현재 자료의 입금액 건수/합계는 다음과 같습니다.\r\r건수 : ") +
      std::to_string(count) + cp949::fromUtf8Lossy(" 건\r합계 : ") +
      GroupThousands(std::to_string(sum)) + cp949::fromUtf8Lossy(" 원")));
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
}

bool TFormDRDayCostDone::onKey(QObject*, QKeyEvent* key) {
  return runKeyAction({{Qt::Key_Space, [this] { Settle(); }},
                       {Qt::Key_F10, [this] { ShowTotals(); }},
                       {Qt::Key_F11, [this] { ChooseDriver(); }},
                       {Qt::Key_F12, [this] { SetSpan(span_); }},
                       {Qt::Key_Escape, [this] { reject(); }}},
                      key->key());
}

void TFormDRDayCostDone::done(int result) {
  // The view lets go of the model before the tables close, so that a late repaint cannot ask for
  // rows of a closed table.
  grid_->setModel(nullptr);
  drh_.close();
  drn_.close();
  slwith_.close();
  PlacedDialog::done(result);
}

void SpeedButtonCostInClick(QWidget* owner, AppContext& context,
                            const ReceptionSettings& settings) {
  // The popup stays off until the inner block has ended, so the list is already destroyed when it
  // is switched on again.
  context.setPopupEnabled(false);
  {
    TFormDRDayCostDone list(context, owner);
    list.DepositDate = context.operatingDate();
    list.AmountInThousands = settings.thousands;
    list.DepositType = settings.depositType;
    list.DepositValue = settings.depositPercent;
    list.exec();
  }
  context.setPopupEnabled(true);
}
