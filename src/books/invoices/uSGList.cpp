// The issued-documents list.
#include "books/invoices/uSGList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "books/books/BookGrid.h"
#include "books/books/uSLScope.h"
#include "books/invoices/InvoiceLineColumns.h"
#include "books/invoices/IssuedDocuments.h"
#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/grids/CursorKeeper.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "data/tables/BookTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Two customer columns, 0 and 1, stand before those of invoiceLineColumns(), so 2 is that list's
// first column. Another column put in front shifts it.
constexpr int kListNumberColumn = 2;  // LST02, the order's column

}  // namespace

TFormSGList::TFormSGList(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("FormSGList"));
  setWindowTitle(QStringLiteral("발행내역(전체)"));
  // The customer's fields are read per shown row by seeking its number.
  auto customerColumn = [this](const char* caption, int width, std::string LineCustomer::*field) {
    return TableColumn{"",
                       QString::fromUtf8(caption),
                       width,
                       WidthUnit::Characters,
                       Qt::AlignLeft | Qt::AlignVCenter,
                       [this, field](std::string_view, const xb::Table& row) {
                         // Drawing a cell moves the cursor of customers_, so no code may count on
                         // that cursor staying put while the grid is shown.
                         const LineCustomer c = customerOfLine(customers_, row.getString("LST01"));
                         return cp949::toQString(c.*field).trimmed();
                       }};
  };
  // The company and the item show their start, so that the amounts at the
  // list's end show beside them on the office's screen without scrolling.
  std::vector<TableColumn> columns = {customerColumn("관리번호", 10, &LineCustomer::number),
                                      customerColumn("상  호", 16, &LineCustomer::company)};
  // back() is the company column only until the loop below appends the line columns, so this must
  // come first.
  columns.back().byItsStart = true;
  for (TableColumn& c : invoiceLineColumns()) {
    if (c.field == "LST13") {
      c.width = 14;
      c.byItsStart = true;
    }
    columns.push_back(std::move(c));
  }
  // The model is made over lines_ while that table is still closed; the rows come in with the
  // refresh at the end of this constructor.
  model_ = new HighlightModel(lines_, std::move(columns), this);
  model_->setHighlightedColumn(kListNumberColumn);
  grid_ = makeRowGrid(model_);
  StaticTextRec = new QLabel(QStringLiteral("0 / 0"));
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
  // Connected after the grid has its model: a later setModel() would give the view a new selection
  // model and this connection would no longer report the row.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TFormSGList::showPosition);

  auto* report = new QPushButton(QStringLiteral("보고서[F7]"));
  report->setToolTip(
      QStringLiteral("기간을 지정하여 세금계산서가 발행된 내역을 프린터로 인쇄합니다."));
  auto* close = new QPushButton(QStringLiteral("닫기[Esc]"));
  // The buttons take no focus, so a click leaves the keyboard in the grid.
  for (QPushButton* b : {report, close}) b->setFocusPolicy(Qt::NoFocus);
  connect(report, &QPushButton::clicked, this, &TFormSGList::PrintReport);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* head = new QHBoxLayout;
  head->addStretch();
  head->addWidget(StaticTextRec);
  auto* commands = rowOf({kStretch, report, close});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(grid_, 1);
  layout->addLayout(commands);
  resize(900, 560);
  installKeyActions(
      this, {{Qt::Key_F7, [this] { PrintReport(); }}, {Qt::Key_Escape, [this] { reject(); }}});
  keepFormPosition(this, "SGList", 170, 130);

  // The second table is tried only when the first one opened, so `opened` keeps the first failure
  // for the message.
  xb::Status opened = ASDOCTableOpen(customers_, context_.dataFolder());
  if (opened) opened = ASDOCLSTTableOpen(lines_, context_.dataFolder());
  if (opened) {
    // Both orders are set before going to the top, so the list starts at the first row in LST02
    // order.
    customers_.setOrder("ASDOC01");
    lines_.setOrder("LST02");
    (void)lines_.goTop();
  } else {
    // If only the customers opened, they are closed again: the window has both tables or neither,
    // and PrintReport can test lines_ alone.
    customers_.close();
    lines_.close();
    ShowError(opened.message());
  }
  refreshGridOnCursor(*model_, *grid_, lines_);
  showPosition();
}

TFormSGList::~TFormSGList() = default;

void TFormSGList::showPosition() { StaticTextRec->setText(gridPosition(*model_, *grid_)); }

void TFormSGList::PrintReport() {
  if (!lines_.isOpen()) return;
  TxSLScope scope(context_, ScopeForm::Scope02);
  if (!scope.Execute(this)) return;
  // The table's cursor is first brought to the row selected in the grid, so that this is the row
  // the keeper holds on to.
  positionOnGridRow(*model_, *grid_, lines_);
  {
    // The report walks through lines_. The block ends the keeper before the refresh below, which
    // sets the grid by the cursor.
    CursorKeeper keeper(lines_);
    PrintIssuedReport(context_.dataFolder(), customers_, lines_, scope.Range);
  }
  refreshGridOnCursor(*model_, *grid_, lines_);
  showPosition();
  activateWindow();
}

// Esc and the close button both end here through reject(). The tables are opened only in the
// constructor, so one object serves one showing.
void TFormSGList::done(int result) {
  customers_.close();
  lines_.close();
  QDialog::done(result);
}
