// The item lines of one invoice customer.
#include "books/invoices/uSGItem.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "books/books/BookGrid.h"
#include "books/books/EntryTexts.h"
#include "books/invoiceforms/xSLScope41.h"
#include "books/invoices/InvoiceLineColumns.h"
#include "books/invoices/uSGSet.h"
#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/grids/HighlightModel.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {

constexpr const char* kSGItemKey = "SGItem";

// The entry group's edits, in tab order.
struct LineField {
  const char* field;
  const char* label;
  const char* format;
  // Set for the fields without a format and 0 for the others, whose format already fixes how much
  // can be typed.
  int maxLength;
};
// The position of a row here is also its position in edits_ and in the text arrays of showCurrent
// and Add. A field inserted in one place has to be inserted in all of them and in FieldAt.
const LineField kLineFields[] = {{"LST02", "문서번호", "", 10},
                                 {"LST10", "년도", "9999", 0},
                                 {"LST11", "월", "99", 0},
                                 {"LST12", "일", "99", 0},
                                 {"LST13", "품목", "", 20},
                                 {"LST14", "규격", "", 12},
                                 {"LST15", "단 가", "99,999,999", 0},
                                 {"LST16", "수량", "9,999,999", 0},
                                 {"LST17", "공급가액", "99,999,999,999", 0},
                                 {"LST18", "세율(%)", "99", 0},
                                 {"LST19", "부 가 세", "9,999,999,999", 0}};
// Indexes into edits_, valid only while they follow the rows of kLineFields.
enum FieldAt {
  kNumber,
  kYear,
  kMonth,
  kDay,
  kItem,
  kSpec,
  kPrice,
  kQuantity,
  kSupply,
  kRate,
  kVat
};

Qt::InputMethodHints inputLanguage(bool hangul) {
  return hangul ? Qt::ImhNone : Qt::ImhPreferLatin;
}

}  // namespace

// Builds the entry panel and the commands without touching the tables. The caller sets the table
// and customer members before the window is shown, and showEvent does the rest.
TFormSGItem::TFormSGItem(AppContext& context, QWidget* parent)
    : BookEditDialog(parent),
      PrintForms(books::invoiceForms(context.dataFolder())),
      context_(context) {
  setObjectName(QStringLiteral("FormSGItem"));
  setWindowTitle(QStringLiteral("세금계산서/거래명세서"));
  StaticTextLastNo = new QLabel;
  StaticTextLastNo->setObjectName(QStringLiteral("StaticTextLastNo"));

  panel_ = new QGroupBox(QStringLiteral("거래정보"));
  auto* fields = new QGridLayout(panel_);
  for (size_t i = 0; i < std::size(kLineFields); ++i) {
    const LineField& f = kLineFields[i];
    TxEdit* e = panelEdit(f.field, f.format, f.maxLength);
    // Needed for eventFilter to see the focus leaving a field, which is what recalculates the
    // amounts.
    e->installEventFilter(this);
    fields->addWidget(new QLabel(QString::fromUtf8(f.label)), 0, int(i));
    fields->addWidget(e, 1, int(i));
    edits_.push_back(e);
  }
  SetUpperCaseInput(edits_[kNumber]);
  edits_[kNumber]->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhPreferUppercase);

  // Each command carries its key, caption, hint and action; handleKey runs them by key through
  // runCommandKey.
  layOut({new QLabel(QStringLiteral("( 마지막문서번호 )")), StaticTextLastNo},
         {{Qt::Key_F2, "추가[F2]", "새로운 거래정보를 입력합니다.", [this] { Add(); }},
          {Qt::Key_F3, "수정[F3]", "현재 위치의 거래정보를 변경합니다.", [this] { Change(); }},
          {Qt::Key_F4, "삭제[F4]", "현재 위치의 거래정보를 삭제합니다.", [this] { Delete(); }},
          {Qt::Key_F7, "세금계산서[F7]", "세금계산서를 출력합니다.", [this] { PrintTaxInvoice(); }},
          {Qt::Key_F8, "거래명세서[F8]", "거래명세서를 출력합니다.", [this] { PrintStatement(); }},
          {Qt::Key_F9, "환경설정[F9]", "", [this] { Settings(); }},
          {Qt::Key_F12, "닫기[F12]", "", [this] { accept(); }}});
  resize(900, 560);
  installKeyPreview(this, [this](QObject*, QKeyEvent* key) { return handleKey(key->key()); });
  keepFormPosition(this, kSGItemKey, 130, 2);
  look(books::BookState::Browse);
}

TFormSGItem::~TFormSGItem() = default;

// Prepares the window once, at the first showing with an open table. The order matters: the
// overall last number is read without a filter, then the customer's filter is set, then his lines
// are shown. Until this has run, opened_ is false and the commands that use the lines do nothing.
void TFormSGItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event at each showing; a second pass would build another grid.
  if (opened_ || !ItemLines || !ItemLines->isOpen()) return;
  opened_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  readSettings();
  setWindowTitle(QStringLiteral("세금계산서/거래명세서 - ") +
                 cp949::toQString(TrimStr(CustomerName)));
  // A model supplied by the caller is used as it is; otherwise the window makes its own and owns
  // it as parent.
  model_ = ItemSource ? ItemSource : new HighlightModel(*ItemLines, invoiceLineColumns(), this);
  model_->setHighlightedColumn(0);
  makeGrid();
  grid_->setObjectName(QStringLiteral("DBGridItem"));
  gridSlot_->addWidget(grid_);
  // The highest document number of every customer, before the filter.
  (void)ItemLines->setFilter("");
  // The last row in this order has the highest number as text, so "9" is shown even when "10"
  // exists. The order stays on for the customer's view too.
  ItemLines->setOrder("LST02");
  (void)ItemLines->goBottom();
  StaticTextLastNo->setText(ItemLines->eof() ? QString()
                                             : cp949::toQString(ItemLines->getTrimmed("LST02")));
  const xb::Status filtered = ItemLines->setFilter(books::customerFilter(CustomerNo));
  // The cursor is restored before a message can appear, so the user does not answer it under the
  // wait cursor.
  QApplication::restoreOverrideCursor();
  if (!filtered) {
    ShowError(filtered.message());
    // Closing goes through done, which clears the filter again.
    reject();
    return;
  }
  restoreCustomerView();
  look(books::BookState::Browse);
}

// accept and reject both end here, so however the window is closed the table goes back without
// this customer's filter.
void TFormSGItem::done(int result) {
  if (ItemLines && ItemLines->isOpen()) (void)ItemLines->setFilter("");
  QDialog::done(result);
}

// Runs at the first showing and after the settings dialog is accepted, so the input hints and the
// settings used for printing follow a change at once.
void TFormSGItem::readSettings() {
  settings_ = LoadInvoiceSettings(context_.programLogFolder());
  edits_[kItem]->setInputMethodHints(inputLanguage(settings_.hangulItem));
  edits_[kSpec]->setInputMethodHints(inputLanguage(settings_.hangulSpec));
}

bool TFormSGItem::eventFilter(QObject* watched, QEvent* event) {
  // While browsing, the edits show stored amounts, and moving the focus must not replace them with
  // calculated ones.
  if (event->type() == QEvent::FocusOut && editing()) {
    if (watched == edits_[kQuantity] || watched == edits_[kYear]) ComputeSupply();
    if (watched == edits_[kSupply] || watched == edits_[kRate]) ComputeVat();
  }
  // The event is passed on, so the edit still handles the loss of focus itself.
  return QDialog::eventFilter(watched, event);
}

// Setting the text moves no focus, so the VAT is not recalculated from here; it follows when the
// supply or rate field is left.
void TFormSGItem::ComputeSupply() {
  const int64_t supply = books::supplyOf(books::typedAmount(edits_[kPrice]->Text()),
                                         books::typedAmount(edits_[kQuantity]->Text()));
  edits_[kSupply]->SetText(std::to_string(supply));
}

// Overwrites a VAT typed by hand whenever the supply or rate field is left afterwards, so a
// correction to the VAT has to come last.
void TFormSGItem::ComputeVat() {
  const int64_t vat = books::vatOf(books::typedAmount(edits_[kSupply]->Text()),
                                   books::typedAmount(edits_[kRate]->Text()));
  edits_[kVat]->SetText(std::to_string(vat));
}

QString TFormSGItem::lastDocumentText() const { return StaticTextLastNo->text(); }

TxEdit* TFormSGItem::edit(const char* field) const {
  // The string_view makes this a comparison of text; comparing the two pointers would fail for
  // equal names. An unknown name gives null.
  for (size_t i = 0; i < edits_.size(); ++i) {
    if (std::string_view(kLineFields[i].field) == field) return edits_[i];
  }
  return nullptr;
}

// A deleted row counts as no line, so the panel is emptied and changing or deleting stops there.
bool TFormSGItem::onLine() const {
  return ItemLines && ItemLines->isOpen() && !ItemLines->eof() && !ItemLines->deleted();
}

// Goes to the customer's last line, which in LST02 order is the one with his highest document
// number.
void TFormSGItem::restoreCustomerView() {
  (void)ItemLines->setFilter(books::customerFilter(CustomerNo));
  (void)ItemLines->goBottom();
  showTableRow();
}

void TFormSGItem::showCurrent() {
  // Before the first showing there is neither model nor grid to take a position from.
  if (model_) StaticTextRec->setText(gridPosition(*model_, *grid_));
  if (!onLine()) {
    for (TxEdit* e : edits_) e->Clear();
    return;
  }
  const books::ItemLineEntry line = books::readItemLine(*ItemLines);
  // Must keep the order of kLineFields, because the loop below fills the edits by index.
  const std::string texts[] = {line.number,
                               line.year,
                               line.month,
                               line.day,
                               line.item,
                               line.spec,
                               std::to_string(line.amounts.price),
                               std::to_string(line.amounts.quantity),
                               std::to_string(line.amounts.supply),
                               std::to_string(line.amounts.rate),
                               std::to_string(line.amounts.vat)};
  for (size_t i = 0; i < edits_.size(); ++i) edits_[i]->SetText(texts[i]);
}

// Texts are taken in their stored form, while the amounts are parsed from the displayed text,
// which may hold the format's separators.
books::ItemLineEntry TFormSGItem::typedLine() const {
  books::ItemLineEntry e;
  e.number = edits_[kNumber]->StoredText();
  e.year = edits_[kYear]->StoredText();
  e.month = edits_[kMonth]->StoredText();
  e.day = edits_[kDay]->StoredText();
  e.item = edits_[kItem]->StoredText();
  e.spec = edits_[kSpec]->StoredText();
  e.amounts = {books::typedAmount(edits_[kPrice]->Text()),
               books::typedAmount(edits_[kQuantity]->Text()),
               books::typedAmount(edits_[kSupply]->Text()),
               books::typedAmount(edits_[kRate]->Text()), books::typedAmount(edits_[kVat]->Text())};
  return e;
}

bool TFormSGItem::handleKey(int key) {
  // Command keys come first. Esc closes the window only while browsing, so during an entry it is
  // left to others and cannot close the window with unsaved text.
  if (runCommandKey(key)) return true;
  // Esc closes the register too, beside its close button's F12.
  if (key != Qt::Key_Escape || state_ != books::BookState::Browse) return false;
  accept();
  return true;
}

void TFormSGItem::Add() {
  if (editing() || !opened_) return;
  // Kept until the save, which compares it with the typed number to see whether the user chose his
  // own.
  proposal_ = books::proposeDocumentNumber(*ItemLines, CustomerNo);
  const QDate today = context_.now().date();
  // A new line starts with today's date, month and day in two digits (March gives "03"), a rate of
  // 10 and an empty price; quantity, supply and VAT start at 0.
  const std::string texts[] = {proposal_.number,
                               QString::number(today.year()).toStdString(),
                               PadInt(today.month(), 2, '0'),
                               PadInt(today.day(), 2, '0'),
                               "",
                               "",
                               "",
                               "0",
                               "0",
                               "10",
                               "0"};
  for (size_t i = 0; i < edits_.size(); ++i) edits_[i]->SetText(texts[i]);
  // Record number 0 tells saveItemLine to append a row.
  editing_ = 0;
  before_ = {};
  look(books::BookState::Add);
}

void TFormSGItem::Change() {
  if (editing() || !opened_) return;
  // The table's cursor may stand elsewhere than the row marked in the grid, and the record number
  // is read from the cursor.
  positionOnGridRow();
  if (!onLine()) return;
  editing_ = ItemLines->recNo();
  // The values as they are now; the save writes just the fields that differ from them.
  before_ = books::readItemLine(*ItemLines);
  showCurrent();
  look(books::BookState::Change);
}

// Hands over what Add or Change left in editing_, before_ and proposal_. When the save fails the
// window stays in its editing state with the typed text, so the user can correct it and save
// again.
void TFormSGItem::Save() {
  if (!editing()) return;
  const books::ItemLineEntry typed = typedLine();
  books::SavedLine saved;
  const xb::Status s =
      books::saveItemLine(*ItemLines, CustomerNo, typed, before_, editing_, proposal_, &saved);
  if (!s) {
    ShowError(s.message());
    return;
  }
  // The view returns to browsing before the notice, which then names both the number typed and the
  // one stored.
  browseTableRow();
  if (saved.moved) {
    ShowInfo(QStringLiteral("다른 PC에서 문서번호 %1을(를) 먼저 사용했습니다.\r"
                            "이 거래는 문서번호 %2(으)로 저장했습니다.")
                 .arg(cp949::toQString(TrimStr(typed.number)), cp949::toQString(saved.number)));
  }
}

void TFormSGItem::Delete() {
  if (editing() || !opened_) return;
  positionOnGridRow();
  if (!onLine()) return;
  look(books::BookState::Delete);
  // Remembered before the question, so that either answer works on this row wherever the cursor
  // stands by then.
  const uint32_t recNo = ItemLines->recNo();
  xb::Status done = xb::Status::ok();
  if (ConfirmYesNo(QStringLiteral("확실히 삭제하겠습니까?"))) {
    done = books::deleteItemLine(*ItemLines, recNo);
    if (done && !ItemLines->eof()) (void)ItemLines->skip(1);
    if (ItemLines->eof()) (void)ItemLines->goBottom();
  } else {
    (void)ItemLines->goTo(recNo);
  }
  browseTableRow();
  // The error waits until the view is back in its browsing state.
  if (!done) ShowError(done.message());
}

void TFormSGItem::PrintTaxInvoice() { print(books::DocumentKind::TaxInvoice); }

void TFormSGItem::PrintStatement() { print(books::DocumentKind::Statement); }

void TFormSGItem::print(books::DocumentKind kind) {
  if (editing() || !opened_ || !Customers) return;
  positionOnGridRow();
  TxSLScope41 scope(context_);
  // The dialog starts with the document of the current line, or with no number when the customer
  // has no line.
  scope.DocNo = onLine() ? ItemLines->getTrimmed("LST02") : std::string();
  if (!scope.Execute(this)) return;
  // However the print ends, the window shows the customer's lines again.
  struct Restore {
    TFormSGItem* window;
    ~Restore() { window->restoreCustomerView(); }
  } restore{this};
  books::printDocument(PrintForms, kind, {scope.DocNo, scope.DocDate, scope.DocKind}, *Customers,
                       *ItemLines, CustomerNo, settings_);
}

void TFormSGItem::Settings() {
  if (editing() || !opened_) return;
  TFormSGSet settings(context_, this);
  settings.OpenSealPicture = OpenSealPicture;
  // Cancelling keeps the settings already loaded.
  if (settings.exec() == QDialog::Accepted) readSettings();
}
