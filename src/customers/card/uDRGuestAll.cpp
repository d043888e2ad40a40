// The list of all customers.
#include "customers/card/uDRGuestAll.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleDataset.h"
#include "common/xModuleSettings.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerColumns.h"
#include "customers/card/CustomerDelete.h"
#include "customers/card/uDRGuestSeek.h"
#include "customers/card/uDRGuestSort.h"
#include "customers/card/uDRPrtA0.h"
#include "platform/MessageBoxes.h"

namespace {

// Shows the customers in a grid over the card's own cursor and runs delete, search, sort and print
// from it. Buttons and function keys lead to the same four methods; the keys arrive through an
// event filter on the child widgets. Selecting a row changes only the grid, so code that needs the
// cursor on that row calls goTo() first. Whatever may change rows or order ends in refresh(),
// which reloads the model and selects a record again.
QPushButton* allButton(const char* text, const char* name, const char* hint) {
  auto* b = new QPushButton(QString::fromUtf8(text));
  b->setObjectName(QString::fromUtf8(name));
  if (*hint) b->setToolTip(QString::fromUtf8(hint));
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFormDRGuestAll::TFormDRGuestAll(AppContext& context, CardTables& tables, QWidget* parent)
    : QDialog(parent), context_(context), tables_(tables) {
  setObjectName(QStringLiteral("FormDRGuestAll"));
  setWindowTitle(QStringLiteral("고객자료관리"));
  auto* heading = new QLabel(QStringLiteral("전체자료보기"));
  StaticTextRec = new QLabel;
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
  model_ = new HighlightModel(tables_.drm, customerListColumns(true), this);
  DBGridDRM = makeRowGrid(model_);
  DBGridDRM->setObjectName(QStringLiteral("DBGridDRM"));
  connect(DBGridDRM, &QTableView::clicked, this, &TFormDRGuestAll::drawPosition);
  connect(DBGridDRM, &QTableView::doubleClicked, this, &QDialog::accept);
  QPushButton* ok = allButton("확인", "BitBtnOK", "");
  QPushButton* del = allButton("삭제(F4)", "BitBtnDel", "현재 화면의 고객 신상을 삭제합니다.");
  QPushButton* seek =
      allButton("검색(F5)", "BitBtnSeek",
                "고객성명, 고객정보, 전화번호,고객주소등으로 특정고객을 검색합니다.");
  QPushButton* print = allButton("인쇄(F9)", "BitBtnPrtOn", "고객신상카드를 인쇄합니다.");
  connect(print, &QPushButton::clicked, this, &TFormDRGuestAll::PrintCards);
  QPushButton* sort =
      allButton("정렬(F6)", "BitBtnSort", "화면에 나타나는 자료의 정렬순서를 변경합니다.");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(del, &QPushButton::clicked, this, &TFormDRGuestAll::DeleteCustomer);
  connect(seek, &QPushButton::clicked, this, &TFormDRGuestAll::SearchCustomer);
  connect(sort, &QPushButton::clicked, this, &TFormDRGuestAll::SortCustomers);
  auto* top = new QHBoxLayout;
  top->addWidget(heading);
  top->addStretch();
  top->addWidget(StaticTextRec);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {del, seek, sort, print, ok}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(DBGridDRM);
  all->addLayout(buttons);
  resize(1010, 606);
  FormPositionLoad(this, "DRGuestAll", 100, 2);
  // Comes last because findChildren() finds just the widgets the layouts have already given to the
  // dialog; one added later would not pass its keys to eventFilter().
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TFormDRGuestAll::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show event comes from the window system, as on restoring a minimized window, and
  // must not throw the operator's row back to the cursor's.
  if (!event->spontaneous()) refresh(tables_.drm.recNo());
}

// QDialog ends both accept() and reject() here, so the cursor follows the grid's row and the
// position is saved either way.
void TFormDRGuestAll::done(int result) {
  // The card shows whatever row is current: the one chosen here.
  if (const uint32_t recNo = currentRecNo(); recNo != 0) (void)tables_.drm.goTo(recNo);
  FormPositionSave(this, "DRGuestAll", y(), x());
  QDialog::done(result);
}

void TFormDRGuestAll::refresh(uint32_t keepRecNo) {
  int column = -1;
  const std::vector<TableColumn> columns = customerListColumns(true);
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].field == tables_.drm.orderName()) column = int(i);
  }
  model_->setHighlightedColumn(column);
  // Reloads before selecting: a new order or a deletion gives records other row numbers, and
  // rowOf() must look in the new list.
  model_->refresh();
  selectRecNo(keepRecNo);
}

void TFormDRGuestAll::selectRecNo(uint32_t recNo) {
  const int row = model_->rowOf(recNo);
  if (row >= 0) DBGridDRM->selectRow(row);
  drawPosition();
}

uint32_t TFormDRGuestAll::currentRecNo() const {
  return model_->recNo(DBGridDRM->currentIndex().row());
}

int TFormDRGuestAll::highlightedColumn() const { return model_->highlightedColumn(); }
QString TFormDRGuestAll::positionText() const { return StaticTextRec->text(); }

void TFormDRGuestAll::drawPosition() {
  const int row = DBGridDRM->currentIndex().row();
  // Rows count from 0 and the text from 1: row 4 of 250 records reads "5 / 250", and row -1, no
  // current row, gives 0.
  StaticTextRec->setText(
      QStringLiteral("%1 / %2").arg(row < 0 ? 0 : row + 1).arg(RecordCount(tables_.drm, false)));
}

void TFormDRGuestAll::DeleteCustomer() {
  const uint32_t recNo = currentRecNo();
  // The grid may stand on another row than the cursor, so the cursor is moved first; a failed move
  // or an already deleted record ends it before the question.
  if (recNo == 0 || !tables_.drm.goTo(recNo).isOk() || tables_.drm.deleted()) return;
  const std::string number = tables_.drm.getString("SLM05");
  if (!ConfirmYesNo(QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객신상과 \r과거의 "
                                   "거래내역도 같이 삭제됩니다.\r단, 추천인의 마일리지내역은 "
                                   "변동이 없습니다.\r\r"))) {
    drawPosition();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status s = deleteCustomer(tables_, recNo, number, TripHandling::Delete, context_.now());
  QApplication::restoreOverrideCursor();
  if (!s) ShowError(s.message());
  // Taken before the refresh, since the next customer moves up into the deleted one's row. With
  // ten rows, deleting row 9 leaves nine, and min(9, 8) selects row 8, the new last one.
  const int row = DBGridDRM->currentIndex().row();
  refresh(0);
  const int rows = model_->rowCount();
  if (rows > 0) selectRecNo(model_->recNo(std::min(row, rows - 1)));
}

void TFormDRGuestAll::SearchCustomer() {
  TFormDRGuestSeek seek(context_, this);
  if (seek.exec() == QDialog::Accepted) selectRecNo(seek.SelectedRecNo);
  DBGridDRM->setFocus();
}

void TFormDRGuestAll::SortCustomers() {
  // Read before the dialog opens, because it works on the same cursor and may move it. Its result
  // is not looked at: a picked order applies even when the dialog is cancelled.
  const uint32_t recNo = currentRecNo();
  TFormDRGuestSort sort(context_, tables_.drm, this);
  sort.exec();
  refresh(recNo);
}

void TFormDRGuestAll::PrintCards() {
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !tables_.drm.goTo(recNo).isOk()) return;
  // The print works on the card's own cursors, so the order of drs is noted here and put back
  // afterwards.
  const int order = tables_.drs.order();
  TDRPrtA0 print(tables_);
  print.RangeChoice = true;
  print.PrintCustomerCard(QStringLiteral("고객카드 인쇄"));
  tables_.drs.setOrder(order);
  refresh(recNo);
}

bool TFormDRGuestAll::eventFilter(QObject* watched, QEvent* event) {
  // A key release that the focused widget ignores goes on to its parents, which may carry this
  // filter too; the focus check lets one release run its action once.
  if (event->type() != QEvent::KeyRelease || watched != QApplication::focusWidget()) return false;
  const bool handled = runKeyAction({{Qt::Key_F4, [this] { DeleteCustomer(); }},
                                     {Qt::Key_F5, [this] { SearchCustomer(); }},
                                     {Qt::Key_F6, [this] { SortCustomers(); }},
                                     {Qt::Key_F9, [this] { PrintCards(); }}},
                                    static_cast<QKeyEvent*>(event)->key());
  // Arrow and page keys change the row without a clicked signal, so the position text is redrawn
  // here.
  if (!handled && watched == DBGridDRM) drawPosition();
  return handled;
}
