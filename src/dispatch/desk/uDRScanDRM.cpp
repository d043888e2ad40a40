// The customer search popup.
#include "dispatch/desk/uDRScanDRM.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/grids/RowGrid.h"
#include "common/grids/TableModel.h"
#include "common/xModuleSettings.h"
#include "dispatch/CursorSearch.h"
#include "dispatch/desk/CustomerScan.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {
// Drives a customer lookup that ends in a result code for the opener. Enter in the search box runs
// scanCustomers on the shared cursor; a single hit enables the select button, several fill the
// grid, and other outcomes reopen the box for typing. Choosing, taking the text as new and
// cancelling all go through finish(), while done() clears the search from the cursor however the
// popup closes. Enter has a different effect in the box, in the grid and elsewhere in the popup,
// which eventFilter and keyPressEvent divide between them.
const char* const kScanPositionKey = "DRScanDRM";

std::vector<TableColumn> scanColumns() {
  return {{"SLM01", QStringLiteral("고객성명"), 10},
          {"SLM02", QStringLiteral("차량정보"), 16},
          {"SLM27", QStringLiteral("전화번호"), 14},
          {"SLM12", QStringLiteral("휴대폰번호"), 14},
          {"DRM05", QStringLiteral("회원번호"), 10},
          {"SLM22", QStringLiteral("고객주소(시,구,동)"), 20},
          {"SLM23", QStringLiteral("고객주소(번지,호)"), 20}};
}

// Auto-default is turned off because a focused button would otherwise take Enter as its own click.
// This way Enter travels on to keyPressEvent, which gives it to the select button alone.
QPushButton* button(const QString& caption) {
  auto* b = new QPushButton(caption);
  b->setAutoDefault(false);
  return b;
}
}  // namespace

TFormDRScanDRM::TFormDRScanDRM(xb::Table& customers, QWidget* parent)
    : PlacedDialog(kScanPositionKey, parent), drm_(customers) {
  setWindowTitle(QStringLiteral("고객검색 - 신규고객 또는 등록고객을 검색한후 입력"));
  setWindowFlags(Qt::Tool);
  auto* layout = new QVBoxLayout(this);

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel(QStringLiteral("검색항목[F8]")));
  search_ = new QLineEdit;
  search_->installEventFilter(this);
  searchRow->addWidget(search_);
  layout->addLayout(searchRow);
  layout->addWidget(
      new QLabel(QStringLiteral("고객성명,차량번호,전화번호중 한가지로 검색할수 있습니다.")));
  layout->addWidget(new QLabel(QStringLiteral("회원 검색시는 /회원번호로 입력하세요.")));

  auto* resultBox = new QGroupBox(QStringLiteral("검색결과"));
  auto* resultLines = new QVBoxLayout(resultBox);
  line1_ = new QLabel;
  line2_ = new QLabel;
  resultLines->addWidget(line1_);
  resultLines->addWidget(line2_);
  layout->addWidget(resultBox);

  model_ = new TableModel(drm_, scanColumns(), this);
  grid_ = makeRowGrid(model_);
  grid_->installEventFilter(this);
  connect(grid_, &QTableView::doubleClicked, this, &TFormDRScanDRM::chooseInGrid);
  layout->addWidget(grid_);

  auto* buttons = new QHBoxLayout;
  select_ = button(QStringLiteral("선택"));
  new_ = button(QStringLiteral("신규[F2]"));
  auto* cancel = button(QStringLiteral("취소[Esc]"));
  // Relies on FoundRecNo as set by SearchCustomers; the button is enabled only after a search with
  // exactly one hit.
  connect(select_, &QPushButton::clicked, this, [this] { finish("FOUND"); });
  connect(new_, &QPushButton::clicked, this, [this] { finish("NEW"); });
  connect(cancel, &QPushButton::clicked, this, [this] { finish("CANCEL"); });
  buttons->addStretch();
  for (QPushButton* b : {select_, new_, cancel}) buttons->addWidget(b);
  layout->addLayout(buttons);

  select_->setEnabled(false);
  setGridShown(false);
  loadPosition(310, 20);
}

void TFormDRScanDRM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  search_->clear();
  search_->setFocus();
}

void TFormDRScanDRM::SearchCustomers() {
  // The box stays disabled after one or several hits, so the next Enter goes to the select button
  // or the grid and does not repeat the search. F8 opens it again.
  search_->setEnabled(false);
  setGridShown(false);
  const CustomerScanResult found = scanCustomers(drm_, cp949::fromQStringLossy(search_->text()));
  // The model follows the cursor's new filter before anything is shown or row 0 is selected.
  model_->refresh();
  line1_->setText(cp949::toQString(found.line1));
  line2_->setText(cp949::toQString(found.line2));
  // Set for every outcome, so a hit from an earlier search cannot be selected after a later one
  // that found none or several.
  select_->setEnabled(found.kind == CustomerScanResult::One);
  switch (found.kind) {
    case CustomerScanResult::One:
      FoundRecNo = found.recNo;
      return;
    case CustomerScanResult::Several:
      setGridShown(true);
      grid_->selectRow(0);
      grid_->setFocus();
      return;
    case CustomerScanResult::Refused:
      ShowError(QStringLiteral("검색조건을 처리할 수 없습니다.\n") + found.error.message());
      reopenSearch();
      return;
    case CustomerScanResult::Blank:
    case CustomerScanResult::None:
      reopenSearch();
      return;
  }
}

// Every code closes with accept(), "CANCEL" included, so the opener must go by ResultCode and not
// by the dialog's result. Closing by the frame does not come here.
void TFormDRScanDRM::finish(const char* code) {
  ResultCode = QString::fromLatin1(code);
  if (ResultCode == QLatin1String("NEW")) EnteredText = search_->text().trimmed();
  accept();
}

void TFormDRScanDRM::chooseInGrid() {
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // Record number 0 means that no row is current; the popup then stays open.
  if (recNo == 0) return;
  FoundRecNo = recNo;
  finish("FOUND");
}

// Enabling comes first, because a disabled widget cannot take the focus.
void TFormDRScanDRM::reopenSearch() {
  search_->setEnabled(true);
  search_->setFocus();
  search_->selectAll();
}

void TFormDRScanDRM::setGridShown(bool shown) {
  grid_->setVisible(shown);
  adjustSize();
}

void TFormDRScanDRM::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is used up even when nothing can be selected, so QDialog does not get to look for a
      // default button.
      if (select_->isEnabled()) select_->click();
      return;
    case Qt::Key_F2:
      new_->click();
      return;
    case Qt::Key_F8:
      reopenSearch();
      return;
    case Qt::Key_Escape:
      // Handled here because QDialog would reject on Esc and leave ResultCode without "CANCEL".
      finish("CANCEL");
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      stepRowGrid(grid_, event->key() == Qt::Key_Down ? 1 : -1);
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

bool TFormDRScanDRM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Other keys pass through, so F2, F8 and Esc still reach keyPressEvent when the focused control
  // does not use them.
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Enter is taken here, so that the search it starts does not also reach
  // the popup as the select key.
  if (watched == search_)
    SearchCustomers();
  else
    chooseInGrid();
  return true;
}

// Runs for each way of closing. The search is removed first and the model refreshed after it, so
// both are back on the unfiltered cursor before the base class finishes.
void TFormDRScanDRM::done(int result) {
  clearCursorSearch(drm_);
  model_->refresh();
  PlacedDialog::done(result);
}
