// The per-shop sales statistics windows.
#include "reports/shops/uPL210.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/grids/CursorKeeper.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/xModule.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "reports/charts/TeeBasic2.h"
#include "reports/shops/uPLFound.h"
#include "reports/shops/uPLPrt50.h"
#include "reports/shops/uPLScope03.h"

namespace {

QString u(const std::string& utf8) { return QString::fromStdString(utf8); }

// "200703" -> "2007.03"
QString periodText(std::string_view raw, const xb::Table&) {
  return cp949::toQString(raw.substr(0, 4)) + '.' + cp949::toQString(raw.substr(4, 2));
}

// The columns stand in the same sequence as kShopSalesOrders and the items of the order box,
// because chooseOrder uses one number for all three. Moving a column here means moving the other
// two.
std::vector<TableColumn> listColumns(const reports::ShopSalesFamily& f) {
  const int w = f.amountWidth;
  return {{"PL02", QStringLiteral("업체코드"), 10},
          {"PL03", u(f.shopCaption), 20},
          amountColumn("PL04", u(std::string(" ") + f.previous + " 매출"), w),
          amountColumn("PL05", u(std::string(" ") + f.current + " 매출"), w),
          amountColumn("PL06", QStringLiteral(" 매출 차액"), w)};
}

}  // namespace

// Only builds the widgets and restores the saved period; the ledgers are opened on showing. Until
// then opened_ is false, and the spin boxes and the commands check it before they touch a table.
TFormPL210::TFormPL210(AppContext& context, const reports::ShopSalesFamily& family, QWidget* parent)
    : QDialog(parent), context_(context), family_(family) {
  setObjectName(QStringLiteral("Form") + family.key);
  setWindowTitle(u(family.caption));
  const QDate today = context.now().date();
  year_ = new QSpinBox;
  // The range comes before the value because a new QSpinBox stops at 99 and would cut a year such
  // as 2007.
  year_->setRange(1900, 9999);
  year_->setValue(
      StrToIntLoose(StringSettingLoad("PL", std::string(family.key) + "YYYY",
                                      today.toString(QStringLiteral("yyyy")).toStdString())));
  period_ = new QSpinBox;
  period_->setRange(1, family.periods);
  // A saved or current month number above the range opens at the last period.
  period_->setValue(reports::clampPeriod(
      StrToIntLoose(StringSettingLoad("PL", std::string(family.key) + "MM",
                                      today.toString(QStringLiteral("MM")).toStdString())),
      family.periods));
  for (QSpinBox* box : {year_, period_})
    connect(box, &QSpinBox::valueChanged, this, [this] {
      // Before the first show a changed period is only kept in the box; showEvent then reads it.
      if (opened_) showPeriodTotal();
    });

  orders_ = new QComboBox;
  orders_->addItems({QStringLiteral("관리번호순"), QStringLiteral("업체명순"),
                     u(std::string(family.previous) + " 매출순"),
                     u(std::string(family.current) + " 매출순"), QStringLiteral("매출 차액순")});
  // activated is sent for the operator's choice only, so the setCurrentIndex in chooseOrder does
  // not call chooseOrder again.
  connect(orders_, &QComboBox::activated, this, &TFormPL210::chooseOrder);
  status_ = new QLabel(u(family.status));
  count_ = new QLabel;
  total_ = new QLabel(QStringLiteral("0"));
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  model_ = new HighlightModel(table_, listColumns(family), this);
  grid_ = makeRowGrid(model_);
  grid_->setFocusPolicy(Qt::StrongFocus);
  // The selection model belongs to the model set in the view, so this connection has to come after
  // makeRowGrid and would be lost if the view got another model.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { rowChanged(); });

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("년도")));
  top->addWidget(year_);
  top->addWidget(new QLabel(u(family.periodLabel)));
  top->addWidget(period_);
  top->addWidget(new QLabel(QStringLiteral("정렬순서")));
  top->addWidget(orders_);
  top->addStretch();
  top->addWidget(new QLabel(QStringLiteral("매출총액")));
  top->addWidget(total_);
  auto* bottom = rowOf({status_, count_, kStretch});
  auto button = [this, bottom](const char* caption, void (TFormPL210::*command)()) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    // Without this QDialog could let the Enter key press one of the buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, command);
    bottom->addWidget(b);
    return b;
  };
  button("찾기[F5]", &TFormPL210::find);
  button("그래프[F11]", &TFormPL210::showChart)
      ->setToolTip(QStringLiteral("자료를 그래프로 볼수 있습니다."));
  button("인쇄[F12]", &TFormPL210::print);
  auto* close = new QPushButton(QStringLiteral("닫기[Esc]"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(close);

  auto* lists = new QHBoxLayout;
  lists->addWidget(grid_, 1);
  // Without a side list sideModel_ and sideGrid_ stay null; rowChanged tests for that, and callers
  // of sideGrid() must too.
  if (family.sideList) {
    sideModel_ =
        new TableModel(side_,
                       {{"PL01", QStringLiteral("  년월"), 8, WidthUnit::Characters,
                         Qt::AlignLeft | Qt::AlignVCenter, periodText},
                        amountColumn("PL05", QStringLiteral(" 매출액"), family.amountWidth)},
                       this);
    sideGrid_ = makeRowGrid(sideModel_);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral(" 업소(업체)별 집계표 ")));
    side->addWidget(sideGrid_);
    lists->addLayout(side);
  }
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(lists, 1);
  all->addLayout(bottom);
  resize(900, 600);
  keepFormPosition(this, family.key, 120, 12);
  installKeyActions(this, {{Qt::Key_F5, [this] { find(); }},
                           {Qt::Key_F11, [this] { showChart(); }},
                           {Qt::Key_F12, [this] { print(); }},
                           {Qt::Key_Escape, [this] { reject(); }}});
}

// Opens the ledgers on the first show. If that fails opened_ stays false, so the window stands
// without data, its commands do nothing and the next show tries again. Item 3 is PL05, the current
// period's sales.
void TFormPL210::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (opened_) return;
  if (!openTables()) return;
  opened_ = true;
  chooseOrder(3);
  showPeriodTotal();
}

bool TFormPL210::openTables() {
  xb::Status status = family_.open(table_, context_.dataFolder());
  if (status && family_.sideList) {
    // The same ledger is opened a second time so that the side list can walk all periods of a shop
    // without moving the main table's row or being cut by its period filter.
    status = family_.open(side_, context_.dataFolder());
    // rowChanged scopes this table by shop code, which needs the order by PL02.
    side_.setOrder("PL02");
  }
  if (!status) ShowError(status.message());
  return bool(status);
}

int TFormPL210::year() const { return year_->value(); }
int TFormPL210::period() const { return period_->value(); }

// Once the window is open, each box whose value really changes refilters the list, so changing
// both year and period runs showPeriodTotal twice, the first time with the new year and the old
// period.
void TFormPL210::setPeriod(int year, int period) {
  year_->setValue(year);
  period_->setValue(period);
}

// Filters the list to the chosen period, sums it and rebuilds the view. A failure of the filter or
// of the sum ends the same way: an empty list, the message and a total of 0.
void TFormPL210::showPeriodTotal() {
  const xb::Status filtered = reports::filterPeriod(table_, reports::periodKey(year(), period()));
  int64_t total = 0;
  xb::Status status = filtered ? reports::periodTotal(table_, &total) : filtered;
  if (!status) {
    // The list never stands under the previous period's filter.
    (void)table_.setFilter(".F.");
    ShowError(status.message());
    total = 0;
  }
  // The total is padded on the left to the sample's length: 1,234,567 has 9 characters and gets 4
  // blanks under a sample of 13. Zero is shown without padding.
  total_->setText(total == 0 ? QStringLiteral("0")
                             : cp949::toQString(PadLeft(
                                   reports::groupedNumber(total),
                                   int(std::string_view(family_.totalSample).size()), ' ')));
  (void)table_.goTop();
  model_->refresh();
  selectCurrent();
  // Called directly because the grid sends no row change when the new period's first row has the
  // same row number as the old current one, though shop and count may differ.
  rowChanged();
}

// The item is an index into kShopSalesOrders and is not checked, so it must be 0 to 4. It sets the
// box, the table order and the highlighted column together, then moves to the first row of the new
// order.
void TFormPL210::chooseOrder(int item) {
  order_ = item;
  if (orders_->currentIndex() != item) orders_->setCurrentIndex(item);
  table_.setOrder(reports::kShopSalesOrders[item]);
  model_->setHighlightedColumn(item);
  (void)table_.goTop();
  model_->refresh();
  selectCurrent();
  grid_->setFocus();
}

// Carries the table's position to the grid, the opposite of rowChanged. At the end of the table,
// or when the model does not know the record, the grid loses its current row and rowChanged
// empties the side list.
void TFormPL210::selectCurrent() {
  const int row = table_.eof() ? -1 : model_->rowOf(table_.recNo());
  if (row >= 0) {
    grid_->setCurrentIndex(model_->index(row, 0));
  } else {
    grid_->setCurrentIndex({});
    rowChanged();
  }
}

void TFormPL210::rowChanged() {
  count_->setText(QStringLiteral("( %1 건 )").arg(model_->rowCount()));
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // Moves the table to the row the operator selected, so that a search from the current row starts
  // there and PL02 below is read from the right shop.
  if (recNo != 0) (void)table_.goTo(recNo);
  if (!sideModel_) return;
  if (recNo == 0) {
    side_.setScope("\x01", "\x01");  // no shop: an empty side list
  } else {
    const std::string shop = table_.getString("PL02");
    // Equal limits leave just this shop's rows, in all their periods.
    side_.setScope(shop, shop);
  }
  (void)side_.goBottom();
  sideModel_->refresh();
  // The last row of the shop's rows is made current, which also brings it into view.
  const int last = sideModel_->rowCount() - 1;
  if (last >= 0) sideGrid_->setCurrentIndex(sideModel_->index(last, 0));
}

QString TFormPL210::totalText() const { return total_->text(); }
QString TFormPL210::countText() const { return count_->text(); }

void TFormPL210::find() {
  if (!opened_) return;
  status_->setText(QStringLiteral("자료찾기"));
  // The dialog walks this window's own table, so it searches only the chosen period, in the chosen
  // order. Its result is the row it leaves the table on.
  TfPL210Found dialog(table_, context_.programLogFolder(), this);
  dialog.exec();
  status_->setText(u(family_.status));
  // Runs however the dialog was closed; after a search without a match the grid goes to the last
  // row, where findShop left the table.
  selectCurrent();
}

// The family's UTF-8 texts are converted to CP949 here, while the shop names already come from the
// table in CP949. Labels and the two value lists run in parallel, one entry in each per shop.
void TFormPL210::fillChart(TDemoForm2& chart) {
  chart.setWindowTitle(u(family_.chartCaption));
  chart.ChartTitle = cp949::fromUtf8Lossy(reports::chartTitle(family_, year(), period()));
  chart.PreviousTitle = cp949::fromUtf8Lossy(std::string(family_.previous) + "매출");
  chart.CurrentTitle = cp949::fromUtf8Lossy(std::string(family_.current) + "매출");
  std::vector<reports::ShopSales> shops;
  // After an error the chart is still filled with the shops read before it.
  if (const xb::Status s = reports::topShops(table_, 10, &shops); !s) ShowError(s.message());
  for (const reports::ShopSales& shop : shops) {
    chart.Labels.push_back(shop.name);
    chart.PreviousValues.push_back(shop.previous);
    chart.CurrentValues.push_back(shop.current);
  }
}

void TFormPL210::showChart() {
  if (!opened_) return;
  TDemoForm2 chart(this);
  fillChart(chart);
  chart.exec();
}

void TFormPL210::print() {
  if (!opened_) return;
  TxPLScope03 scope;
  if (scope.Execute(this)) printTrend(scope.Kind, scope.Count);
}

// The report gets the window's own table, with its period filter still set and ordered by current
// sales. The keeper is declared before the report and so outlives it, giving the list back its
// order and row once printing is over.
void TFormPL210::printTrend(int kind, int count) {
  if (!opened_) return;
  CursorKeeper keep(table_);
  table_.setOrder("PL05");
  if (const xb::Status s = table_.goTop(); !s) {
    ShowError(s.message());
    return;
  }
  TPLPrt50 report(context_.dataFolder(), table_);
  report.Kind = kind;
  report.Count = count;
  report.PrintSalesTrend(
      cp949::fromUtf8Lossy(reports::printTitle(family_, year(), period(), kind)));
}

// The close button and Esc come here through reject. Clearing opened_ stops the commands from
// using closed tables and makes a later show open them again. Year and period are saved even if
// the ledgers never opened, under the family's key, such as "PL210YYYY".
void TFormPL210::done(int result) {
  if (opened_) {
    table_.close();
    side_.close();
    opened_ = false;
  }
  StringSettingSave("PL", std::string(family_.key) + "YYYY", std::to_string(year()));
  StringSettingSave("PL", std::string(family_.key) + "MM", std::to_string(period()));
  QDialog::done(result);
}
