// The invoice customers' register window.
#include "books/invoices/uSGMain.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "books/books/BookGrid.h"
#include "books/invoices/uSGFound.h"
#include "books/invoices/uSGItem.h"
#include "books/invoices/uSGList.h"
#include "books/invoices/uSGSort.h"
#include "books/masters/uMasterSeek.h"
#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/grids/HighlightModel.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/BookTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// The card group's edits, in tab order.
struct CardField {
  const char* field;
  const char* label;
  int maxLength;
};

// The order matters twice: edits_[i] belongs to kCard[i], and the management number must stay
// first, because the padding, the focus and the save reach it as edits_.front().
const CardField kCard[] = {{"ASDOC01", "관리번호", 10},   {"ASDOC12", "등록번호", 12},
                           {"ASDOC04", "대표자명", 16},   {"ASDOC03", "상    호", 24},
                           {"ASDOC05", "사업장주소", 32}, {"ASDOC06", "", 32},
                           {"ASDOC07", "업    태", 12},   {"ASDOC08", "", 12},
                           {"ASDOC09", "종    목", 16},   {"ASDOC10", "", 16}};

// paintOrderedColumn() names columns of this list by position, 0 for ASDOC01 and 3 for ASDOC03;
// moving a column means changing it there too.
std::vector<TableColumn> customerColumns() {
  TableColumn number = textColumn("ASDOC01", "관리번호", 10);
  number.alignment = Qt::AlignRight | Qt::AlignVCenter;
  return {number,
          textColumn("ASDOC12", "등록번호", 12),
          textColumn("ASDOC04", "대표자명", 16),
          textColumn("ASDOC03", "상호", 24),
          textColumn("ASDOC05", "사업장주소", 32),
          textColumn("ASDOC06", "사업장주소", 32),
          textColumn("ASDOC07", "업태", 12),
          textColumn("ASDOC08", "업태", 12),
          textColumn("ASDOC09", "종목", 16),
          textColumn("ASDOC10", "종목", 16)};
}

}  // namespace

// entry_ is built from customers_ and lines_, which the class declares before it so that they
// exist by then. Both are still closed here; showEvent opens them.
TFormSGMain::TFormSGMain(AppContext& context, QWidget* parent)
    : BookEditDialog(parent), context_(context), entry_(customers_, lines_, context.dataFolder()) {
  setObjectName(QStringLiteral("FormSGMain"));
  setWindowTitle(QStringLiteral("세금계산서/거래명세서 (업체정보)"));
  model_ = new HighlightModel(customers_, customerColumns(), this);
  makeGrid();
  connect(grid_, &QTableView::doubleClicked, this, [this] {
    if (!editing()) openItemLines();
  });
  panel_ = new QGroupBox(QStringLiteral("업체정보"));
  auto* fields = new QGridLayout(panel_);
  for (size_t i = 0; i < std::size(kCard); ++i) {
    TxEdit* e = panelEdit(kCard[i].field, "", kCard[i].maxLength);
    fields->addWidget(new QLabel(QString::fromUtf8(kCard[i].label)), int(i), 0);
    fields->addWidget(e, int(i), 1);
    edits_.push_back(e);
  }
  // Only the management number is watched; eventFilter needs its focus-out.
  edits_.front()->installEventFilter(this);
  Memo88 = new QPlainTextEdit;
  Memo88->setObjectName(QStringLiteral("Memo88"));
  fields->addWidget(Memo88, 0, 2, int(std::size(kCard)), 1);

  layOut({}, {{Qt::Key_F2, "추가[F2]", "새로운 업체정보를 등록합니다.", [this] { Add(); }},
              {Qt::Key_F3, "수정[F3]", "현재 위치의 업체정보를 변경합니다.", [this] { Change(); }},
              {Qt::Key_F4, "삭제[F4]", "현재 위치의 업체정보를 삭제합니다.", [this] { Delete(); }},
              {Qt::Key_F5, "찾기[F5]", "원하는 자료를 찾습니다.", [this] { Find(); }},
              {Qt::Key_F6, "정렬[F6]", "화면에 보이는 자료의 정렬순서를 변경합니다.",
               [this] { Order(); }},
              {Qt::Key_F7, "전체내역[F7]", "과거부터 현재까지의 모든 내역을 보여줍니다.",
               [this] { openIssuedList(); }},
              {Qt::Key_F8, "거래내역[F8]", "현재 위치의 업체에 관한 거래내역을 보여줍니다.",
               [this] { openItemLines(); }},
              {Qt::Key_Escape, "닫기[Esc]", "", [this] { accept(); }}});
  // The indexes count the list given to layOut from 0: F2 is 0, F7 is 5 and F8 is 6. A command
  // inserted before them shifts both.
  BitBtnList = commands_[5];
  BitBtnList->setObjectName(QStringLiteral("BitBtnList"));
  BitBtnItems = commands_[6];
  BitBtnItems->setObjectName(QStringLiteral("BitBtnItems"));
  resize(780, 560);
  installKeyPreview(this, [this](QObject*, QKeyEvent* key) { return runCommandKey(key->key()); });
  keepFormPosition(this, "SGMain", 130, 12);
  look(books::BookState::Browse);
}

TFormSGMain::~TFormSGMain() = default;

void TFormSGMain::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event also comes when a window is restored, so tables that are already open are left
  // alone, with their cursor where it was.
  if (customers_.isOpen()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  xb::Status opened = ASDOCTableOpen(customers_, context_.dataFolder());
  if (opened) opened = ASDOCLSTTableOpen(lines_, context_.dataFolder());
  if (opened) (void)customers_.goBottom();
  browseTableRow();
  paintOrderedColumn();
  QApplication::restoreOverrideCursor();
  // Told last, after the wait cursor is taken away, so that the message box does not stand under
  // it.
  if (!opened) ShowError(opened.message());
}

// Closing the tables here also makes the next showing open them afresh, since showEvent tests
// customers_.
void TFormSGMain::done(int result) {
  customers_.close();
  lines_.close();
  QDialog::done(result);
}

// The event is passed on after the padding, so the edit still handles its own loss of focus.
bool TFormSGMain::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the management number pads it, in both edit states.
  if (watched == edits_.front() && event->type() == QEvent::FocusOut && editing())
    edits_.front()->SetText(books::padCustomerNumber(edits_.front()->Text()));
  return QDialog::eventFilter(watched, event);
}

// Gives null for a field that is not in kCard. fillCard and cardCustomer use the result unchecked,
// so each field of invoiceCustomerFields() needs a row in kCard.
TxEdit* TFormSGMain::edit(const char* field) const {
  for (size_t i = 0; i < edits_.size(); ++i) {
    // The string_view makes this a comparison of the text; two plain char pointers would be
    // compared by address.
    if (std::string_view(kCard[i].field) == field) return edits_[i];
  }
  return nullptr;
}

// A closed table, a cursor past the last row and a deleted row all count as no row. Openness is
// tested first, so the cursor is asked only of an open table.
bool TFormSGMain::onRow() const {
  return customers_.isOpen() && !customers_.eof() && !customers_.deleted();
}

void TFormSGMain::paintOrderedColumn() {
  // Order 1 is the management number's (column 0), order 2 the company's.
  const int order = customers_.isOpen() ? customers_.order() : 0;
  // With order 2 the result is 3, the company's place. A closed table gives order 0 and so -1,
  // which is no column's index.
  model_->setHighlightedColumn(order == 1 ? 0 : order == 2 ? 3 : -1);
}

void TFormSGMain::fillCard(const books::InvoiceCustomer& c) {
  for (const books::InvoiceCustomerField& f : books::invoiceCustomerFields())
    edit(f.field)->SetText(c.*f.member);
  Memo88->setPlainText(cp949::toQString(c.memo));
}

// The reverse of fillCard, over the same field list, so a field added to that list is both shown
// and read back. The memo is no TxEdit and is handled apart in both.
books::InvoiceCustomer TFormSGMain::cardCustomer() const {
  books::InvoiceCustomer c;
  for (const books::InvoiceCustomerField& f : books::invoiceCustomerFields())
    c.*f.member = edit(f.field)->Text();
  // CP949 cannot hold every character that can be typed into the memo, hence the lossy conversion.
  c.memo = cp949::fromQStringLossy(Memo88->toPlainText());
  return c;
}

// The card is read at the cursor of customers_, not from the grid's selection, so the cursor must
// stand on the wanted row before this is called.
void TFormSGMain::showCurrent() {
  StaticTextRec->setText(gridPosition(*model_, *grid_));
  fillCard(books::readInvoiceCustomer(customers_));
}

// With the whole number selected, the next typing replaces the refused one.
void TFormSGMain::focusNumber() {
  edits_.front()->setFocus();
  edits_.front()->selectAll();
}

// The list works on cursors of its own, so the row here does not move and needs no restoring
// afterwards.
void TFormSGMain::openIssuedList() {
  TFormSGList list(context_, this);
  list.exec();
}

void TFormSGMain::openItemLines() {
  if (editing()) return;
  positionOnGridRow();
  if (!onRow()) return;
  // The item window is lent this very table and may move its cursor. The record number leads back
  // to the customer afterwards, whatever order is set.
  const uint32_t buyer = customers_.recNo();
  TFormSGItem items(context_, this);
  items.CustomerNo = customers_.getString("ASDOC01");
  items.CustomerName = customers_.getString("ASDOC03");
  items.Customers = &customers_;
  items.ItemLines = &lines_;
  items.OpenSealPicture = OpenSealPicture;
  items.exec();
  (void)customers_.goTo(buyer);
  showTableRow();
}

void TFormSGMain::Add() {
  // Unlike Change and Delete this does not ask for a current row, so the first customer can be
  // added to an empty register.
  if (editing() || !customers_.isOpen()) return;
  fillCard(entry_.ClearCustomerFields());
  // Record numbers start at 1, so 0 tells SaveCustomer that the card is a new row; shown_ is
  // emptied because there is no earlier row to hold.
  editing_ = 0;
  shown_ = {};
  look(books::BookState::Add);
}

void TFormSGMain::Change() {
  // Comes before the test, because onRow() judges the table's cursor and not the row selected in
  // the grid.
  positionOnGridRow();
  if (editing() || !onRow()) return;
  editing_ = customers_.recNo();
  // Taken before anything can be typed: Save hands it to SaveCustomer beside the edited card, as
  // the state the change started from.
  shown_ = books::readInvoiceCustomer(customers_);
  showCurrent();
  look(books::BookState::Change);
}

void TFormSGMain::Delete() {
  positionOnGridRow();
  if (editing() || !onRow()) return;
  look(books::BookState::Delete);
  // Copied before the question is asked, so that the deletion gets the number of the row the user
  // chose together with its record number.
  const std::string number = customers_.getString("ASDOC01");
  const xb::Status done = askAndDeleteRow(
      customers_, books::deleteCustomerQuestion(),
      [this, &number](uint32_t recNo) { return entry_.DeleteCustomer(recNo, number); });
  // Runs whatever the outcome, so the window also leaves the delete state after a failure, and
  // only then is the error told.
  browseTableRow();
  if (!done) ShowError(done.message());
}

void TFormSGMain::Save() {
  if (!editing()) return;
  books::InvoiceCustomer edited = cardCustomer();
  // F12 saves without moving the focus, so the padding on focus-out may not have run yet. The
  // padded number is also put back on the card, to show what is being saved.
  edited.number = books::padCustomerNumber(edited.number);
  edits_.front()->SetText(edited.number);
  const books::CustomerSaveResult saved = entry_.SaveCustomer(edited, editing_, shown_);
  switch (saved.outcome) {
    // This case and the failure return before browseTableRow(), which keeps the edit state and the
    // typed card.
    case books::CustomerSaveOutcome::NumberTaken:
      ShowInfo(books::duplicateNumberMessage());
      focusNumber();
      return;
    case books::CustomerSaveOutcome::Failed:
      ShowError(saved.status.message());
      focusNumber();
      return;
    case books::CustomerSaveOutcome::Saved:
      break;
  }
  browseTableRow();
}

void TFormSGMain::Find() {
  positionOnGridRow();
  if (editing() || !customers_.isOpen()) return;
  {
    // The dialog works directly on customers_; once it is gone, the grid and card follow the
    // cursor to wherever it was left.
    TFormSGFound dialog(customers_, context_.programLogFolder(), this);
    dialog.exec();
  }
  showTableRow();
}

void TFormSGMain::Order() {
  positionOnGridRow();
  if (editing() || !customers_.isOpen()) return;
  {
    TFormSGSort dialog(customers_, this);
    dialog.exec();
  }
  // A new order changes both the marked column and the row's place in the grid, so both are
  // brought up to date.
  paintOrderedColumn();
  showTableRow();
}
