// The cash ledger window.
#include "customers/ledger/uLstMain.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "common/xTable.h"
#include "customers/ledger/CashLedger.h"
#include "customers/ledger/LedgerStatement.h"
#include "customers/ledger/uSLPrt06.h"
#include "customers/ranges/xSLScope01.h"
#include "data/tables/CodeTables.h"
#include "data/tables/LedgerTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Runs the ledger window in two states, viewing and editing, held in editing_ and in the heading
// text. While viewing, the grid's current row gives a record number, and showEntry moves the
// shared table cursor there to fill the entry fields. Adding, changing and deleting switch to
// editing, pass the work to the ledger functions, then return to viewing and call refresh. That
// order matters, since showEntry does nothing while editing_ is set. Keys arrive as releases
// through the event filter.
const QColor kLedgerViewingColour(0xDF, 0xEA, 0xFA);  // Windows FAEADF

std::vector<TableColumn> ledgerColumns() {
  auto amount = [](const char* field, const char* caption) {
    return amountColumn(field, QString::fromUtf8(caption), 11);
  };
  // The order here is the order on screen, with the payment (SLLST06) ahead of the amount on
  // account (SLLST05). The highlighted column is given by position, so moving the date from the
  // front would highlight another field.
  return {{"SLLST02", QStringLiteral("적요일자"), 10},
          {"SLLST03", QStringLiteral("거래내용"), 24},
          {"SLLST09", QStringLiteral("비고사항"), 16},
          amount("SLLST04", "가격"),
          amount("SLLST06", "입금"),
          amount("SLLST05", "외상"),
          amount("SLLST07", "잔액")};
}

TxEdit* ledgerEdit(const char* name, const char* format, int maxLength) {
  auto* e = new TxEdit;
  e->setObjectName(QString::fromUtf8(name));
  // A field with a mask takes its length from the mask, and maxLength is then ignored.
  if (*format)
    e->SetTextFormat(format);
  else
    e->SetMaxLength(maxLength);
  return e;
}

// Zero becomes an empty text, not "0". The Enter handling in eventFilter depends on this: it tests
// the payment and on-account fields for being empty before it copies the price.
std::string amountText(int64_t value) {
  return value == 0 ? std::string()
                    : TrimStr(NumberMaskFormat(std::to_string(value), "999,999,999"));
}

}  // namespace

// Builds the window without touching the ledger: OwnerKey is set after construction, so the table
// is opened in showEvent and the model starts on a closed table.
TFormLstMain::TFormLstMain(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("FormLstMain"));
  setWindowTitle(QStringLiteral("거래내역"));
  StaticTextHead = new QLabel;
  StaticTextRec = new QLabel;
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
  model_ = new HighlightModel(sllst_, ledgerColumns(), this);
  model_->setHighlightedColumn(0);
  DBGridSLLST = makeRowGrid(model_);
  DBGridSLLST->setObjectName(QStringLiteral("DBGridSLLST"));
  // Covers the mouse only; moves made with the keyboard are picked up in eventFilter.
  connect(DBGridSLLST, &QTableView::clicked, this, &TFormLstMain::showEntry);

  xEditLST02 = ledgerEdit("xEditLST02", "9999.99.99", 10);
  xEditLST03 = ledgerEdit("xEditLST03", "", 30);
  xEditLST09 = ledgerEdit("xEditLST09", "", 30);
  xEditLST04 = ledgerEdit("xEditLST04", "999,999,999", 11);
  xEditLST06 = ledgerEdit("xEditLST06", "999,999,999", 11);
  xEditLST05 = ledgerEdit("xEditLST05", "999,999,999", 11);
  GroupBoxEntry = new QGroupBox(QStringLiteral("거래정보"));
  auto* g = new QGridLayout(GroupBoxEntry);
  auto* descriptionLabel = new QPushButton(QStringLiteral("*거래내용"));
  auto* remarksLabel = new QPushButton(QStringLiteral(" 비고사항"));
  // The two captions are flat buttons, so a click on them opens the description list. Without
  // focus of their own they leave the cursor in the field being edited.
  for (QPushButton* b : {descriptionLabel, remarksLabel}) {
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, &TFormLstMain::pickDescription);
  }
  BitBtnSave = new QPushButton(QStringLiteral("저장(F12)"));
  BitBtnCancel = new QPushButton(QStringLiteral("취소"));
  g->addWidget(new QLabel(QStringLiteral("*적요일자")), 0, 0);
  g->addWidget(xEditLST02, 0, 1);
  g->addWidget(descriptionLabel, 1, 0);
  g->addWidget(xEditLST03, 1, 1);
  g->addWidget(remarksLabel, 2, 0);
  g->addWidget(xEditLST09, 2, 1);
  g->addWidget(new QLabel(QStringLiteral(" 가    격")), 0, 2);
  g->addWidget(xEditLST04, 0, 3);
  g->addWidget(new QLabel(QStringLiteral(" 입    금")), 1, 2);
  g->addWidget(xEditLST06, 1, 3);
  g->addWidget(new QLabel(QStringLiteral(" 외    상")), 2, 2);
  g->addWidget(xEditLST05, 2, 3);
  g->addWidget(BitBtnSave, 3, 2);
  g->addWidget(BitBtnCancel, 3, 3);

  SpeedButtonAdd = new QPushButton(QStringLiteral("신규(F2)"));
  SpeedButtonAdd->setToolTip(QStringLiteral("새로운 거래내역을 입력합니다."));
  SpeedButtonVie = new QPushButton(QStringLiteral("재계산"));
  SpeedButtonVie->setToolTip(QStringLiteral("잔액을 다시 계산합니다."));
  SpeedButtonRep = new QPushButton(QStringLiteral("수정(F3)"));
  SpeedButtonRep->setToolTip(QStringLiteral("현재 위치의 거래내역을 변경합니다."));
  SpeedButtonDel = new QPushButton(QStringLiteral("삭제(F4)"));
  SpeedButtonDel->setToolTip(QStringLiteral("현재 위치의 거래내역을 삭제합니다."));
  SpeedButtonPrt = new QPushButton(QStringLiteral("인쇄"));
  SpeedButtonPrt->setToolTip(QStringLiteral("거래내역 보고서를 인쇄합니다."));
  connect(SpeedButtonPrt, &QPushButton::clicked, this, &TFormLstMain::PrintStatement);
  BitBtnExit = new QPushButton(QStringLiteral("종료"));
  // No button takes the focus or Enter: the keys belong to the grid and the
  // entry fields.
  for (QPushButton* b : {SpeedButtonAdd, SpeedButtonVie, SpeedButtonRep, SpeedButtonDel,
                         SpeedButtonPrt, BitBtnSave, BitBtnCancel, BitBtnExit}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(SpeedButtonAdd, &QPushButton::clicked, this, &TFormLstMain::NewEntry);
  connect(SpeedButtonVie, &QPushButton::clicked, this, &TFormLstMain::Recalculate);
  connect(SpeedButtonRep, &QPushButton::clicked, this, &TFormLstMain::ChangeEntry);
  connect(SpeedButtonDel, &QPushButton::clicked, this, &TFormLstMain::DeleteEntry);
  connect(BitBtnSave, &QPushButton::clicked, this, &TFormLstMain::SaveEntry);
  connect(BitBtnCancel, &QPushButton::clicked, this, &TFormLstMain::CancelEntry);
  connect(BitBtnExit, &QPushButton::clicked, this, &QDialog::accept);

  auto* head = new QHBoxLayout;
  head->addWidget(StaticTextHead);
  head->addStretch();
  head->addWidget(StaticTextRec);
  auto* jobs = new QHBoxLayout;
  for (QPushButton* b :
       {SpeedButtonAdd, SpeedButtonVie, SpeedButtonRep, SpeedButtonDel, SpeedButtonPrt})
    jobs->addWidget(b);
  jobs->addStretch();
  jobs->addWidget(BitBtnExit);
  auto* all = new QVBoxLayout(this);
  all->addLayout(head);
  all->addWidget(DBGridSLLST);
  all->addWidget(GroupBoxEntry);
  all->addLayout(jobs);
  resize(900, 560);
  FormPositionLoad(this, "LstMain", 140, 130);
  // Has to come after the layouts, because it is their installation that makes the widgets
  // descendants of the window. A widget added later would not be watched, and its keys would be
  // missed.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TFormLstMain::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window system also sends show events, for instance when a minimised window returns. Those,
  // and a repeated show with the table open, must not reset the operator's position.
  if (event->spontaneous() || sllst_.isOpen()) return;
  if (xb::Status s = SLLSTTableOpen(sllst_, context_.dataFolder()); !s) {
    // The window stays up with its table closed, which is why NewEntry, Recalculate and
    // PrintStatement test isOpen first.
    ShowError(s.message());
    return;
  }
  showOwner(sllst_, OwnerKey);
  (void)sllst_.goBottom();
  // Starts on the last entry. An empty ledger is at eof after goBottom, and 0 then stands for no
  // record.
  refresh(sllst_.eof() ? 0 : sllst_.recNo());
  setEditing(QString());
}

// Accepting and rejecting the dialog both pass through here, so the table is closed whichever way
// the window ends. The position is stored top before left.
void TFormLstMain::done(int result) {
  sllst_.close();
  FormPositionSave(this, "LstMain", y(), x());
  QDialog::done(result);
}

// The heading is more than decoration: SaveEntry compares this text to tell adding, changing and
// deleting apart. A caption changed in one place must be changed in the comparisons too.
QString TFormLstMain::mode() const { return StaticTextHead->text(); }
int TFormLstMain::entries() const { return model_->rowCount(); }

// An empty grid has no current index and asks the model for row -1; callers treat a result of 0 as
// no entry.
uint32_t TFormLstMain::currentRecNo() const {
  return model_->recNo(DBGridSLLST->currentIndex().row());
}

// Rereads the rows and selects the one holding recNo, or the last row when it is not found.
// DeleteEntry passes 0, which no record has, and so lands on the last entry.
void TFormLstMain::refresh(uint32_t recNo) {
  model_->refresh();
  const int row = model_->rowOf(recNo);
  if (row >= 0)
    DBGridSLLST->selectRow(row);
  else if (model_->rowCount() > 0)
    DBGridSLLST->selectRow(model_->rowCount() - 1);
  StaticTextRec->setText(QString::number(model_->rowCount()));
  // Selecting a row from code does not emit clicked, so the fields are filled here.
  showEntry();
}

void TFormLstMain::showEntry() {
  // Keeps what the operator is typing from being overwritten by the stored record.
  if (editing_) return;
  const uint32_t recNo = currentRecNo();
  LedgerEntry e;
  // With no current record, or one that cannot be reached, the fields are filled from a newly made
  // entry instead of keeping the previous one's values.
  if (recNo != 0 && sllst_.goTo(recNo).isOk()) e = readEntry(sllst_);
  xEditLST02->SetText(e.date);
  xEditLST03->SetText(e.description);
  xEditLST09->SetText(e.remarks);
  xEditLST04->SetText(amountText(e.price));
  xEditLST06->SetText(amountText(e.payment));
  xEditLST05->SetText(amountText(e.onAccount));
}

// An empty mode means viewing; any other text becomes the heading and switches to editing.
void TFormLstMain::setEditing(const QString& mode) {
  editing_ = !mode.isEmpty();
  StaticTextHead->setText(editing_ ? mode : QStringLiteral("자료조회"));
  // Locking the grid also holds the current row still, and SaveEntry relies on that when it asks
  // for the record number only at the end.
  DBGridSLLST->setEnabled(!editing_);
  for (QPushButton* b :
       {SpeedButtonAdd, SpeedButtonVie, SpeedButtonRep, SpeedButtonDel, SpeedButtonPrt})
    b->setEnabled(!editing_);
  GroupBoxEntry->setEnabled(editing_);
  for (TxEdit* e : GroupBoxEntry->findChildren<TxEdit*>()) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, editing_ ? QColor(Qt::white) : kLedgerViewingColour);
    e->setPalette(p);
  }
  // Back to viewing, the grid takes the keys (F2, F3, F4) without a click.
  if (!editing_) DBGridSLLST->setFocus();
}

void TFormLstMain::NewEntry() {
  if (editing_ || !sllst_.isOpen()) return;
  const std::string shown = xEditLST02->Text();
  setEditing(QStringLiteral("신규입력"));
  // Carries the shown date over, which helps when entering several items of one day. A blank date
  // "    .  .  " sorts before "0000.00.00", as a space precedes a digit, and gives today;
  // "2024.03.05" sorts after it and stays.
  xEditLST02->SetText(shown < "0000.00.00" ? DateToDateStr(context_.now().date()) : shown);
  for (TxEdit* e : {xEditLST03, xEditLST09, xEditLST04, xEditLST06, xEditLST05}) e->Clear();
  xEditLST02->setFocus();
  xEditLST02->selectAll();
}

void TFormLstMain::ChangeEntry() {
  if (editing_ || currentRecNo() == 0) return;
  // Must precede setEditing, after which showEntry returns at once. It brings the fields and the
  // table cursor to the selected row.
  showEntry();
  setEditing(QStringLiteral("자료수정"));
  xEditLST02->setFocus();
}

void TFormLstMain::SaveEntry() {
  // The deletion question also counts as editing, so its heading is excluded here by name.
  if (!editing_ || mode() == QStringLiteral("자료삭제")) return;
  LedgerEntry e;
  e.date = xEditLST02->StoredText();
  e.description = xEditLST03->Text();
  e.remarks = xEditLST09->Text();
  e.price = StrToInt64Loose(xEditLST04->Text());
  e.payment = StrToInt64Loose(xEditLST06->Text());
  e.onAccount = StrToInt64Loose(xEditLST05->Text());
  const bool adding = mode() == QStringLiteral("신규입력");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Record number 0 asks for a new entry; otherwise the selected one is rewritten.
  const xb::Status s = saveLedgerEntry(sllst_, OwnerKey, adding ? 0 : currentRecNo(), e);
  QApplication::restoreOverrideCursor();
  if (!s) {
    ShowError(s.message());
    // Editing stays on after a failure, so the typed values remain and can be corrected or saved
    // again.
    return;
  }
  // Taken from where the save left the cursor, before refresh moves it.
  const uint32_t saved = sllst_.recNo();
  setEditing(QString());
  refresh(saved);
}

void TFormLstMain::CancelEntry() {
  if (!editing_) return;
  // Editing has to end first, or showEntry would return and leave the abandoned text in the
  // fields.
  setEditing(QString());
  showEntry();
}

void TFormLstMain::DeleteEntry() {
  const uint32_t recNo = currentRecNo();
  if (editing_ || recNo == 0 || !sllst_.goTo(recNo).isOk()) return;
  const LedgerEntry e = readEntry(sllst_);
  // Editing is on while the question is open, so the other commands refuse to start and the
  // selected entry cannot change underneath it.
  setEditing(QStringLiteral("자료삭제"));
  const bool yes = ConfirmYesNo(cp949::toQString(e.date + " " + e.description) +
                                QStringLiteral("\r\r 확실히 삭제하겠습니까 ?"));
  xb::Status s;
  if (yes) s = deleteLedgerEntry(sllst_, OwnerKey, recNo);
  setEditing(QString());
  if (!s) ShowError(s.message());
  refresh(0);
}

void TFormLstMain::Recalculate() {
  if (editing_ || !sllst_.isOpen()) return;
  const uint32_t recNo = currentRecNo();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The whole table stays locked while the balances are rewritten, and is unlocked only if the
  // lock was obtained. The status of the recalculation is kept for the message; that of the unlock
  // is dropped.
  xb::Status s = sllst_.lockTable();
  if (s) {
    s = recalcBalances(sllst_, OwnerKey);
    (void)sllst_.unlock();
  }
  QApplication::restoreOverrideCursor();
  if (!s) ShowError(s.message());
  refresh(recNo);
}

void TFormLstMain::PrintStatement() {
  if (editing_ || !sllst_.isOpen()) return;
  TxSLScope01 scope(context_);
  if (!scope.Execute(this)) return;
  const StatementScope chosen =
      statementScope(OwnerKey, OwnerName, scope.Kind, scope.From, scope.To);
  const uint32_t recNo = currentRecNo();
  // The filter works on the same cursor the grid shows, so the grid is disabled until the filter
  // is lifted. The refresh comes after that and returns to the entry selected before printing.
  DBGridSLLST->setEnabled(false);
  const xb::Status s = sllst_.setFilter(chosen.filter);
  if (s)
    TSLPrt06(sllst_, context_.dataFolder()).PrintLedgerStatement(cp949::toQString(chosen.title));
  (void)sllst_.setFilter("");
  DBGridSLLST->setEnabled(true);
  refresh(recNo);
  if (!s) ShowError(s.message());
}

void TFormLstMain::pickDescription() {
  if (!editing_) return;
  TxTable picker(context_, SLWITHTableOpen);
  // A picker left without a choice changes nothing.
  if (picker.Execute("SLLST03", this)) xEditLST03->SetText(picker.Value);
}

void TFormLstMain::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && editing_) return;
  QDialog::keyPressEvent(event);
}

bool TFormLstMain::eventFilter(QObject* watched, QEvent* event) {
  // Acts on releases only, and only for the widget with the focus, so a release that travels on to
  // a watched parent is not handled twice.
  if (event->type() != QEvent::KeyRelease || watched != QApplication::focusWidget()) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (!editing_) return false;
    if (watched == xEditLST02 && xEditLST02->Text() == "    .  .  ") {
      TxCalendar calendar;
      if (calendar.Execute(this)) xEditLST02->SetText(calendar.sDate);
    } else if ((watched == xEditLST03 || watched == xEditLST09) &&
               IsBlankDate(xEditLST03->Text())) {
      pickDescription();
    } else if (watched == xEditLST04 && TrimStr(xEditLST06->Text()).empty() &&
               TrimStr(xEditLST05->Text()).empty()) {
      // Assumes full payment: a price of 50,000 with both other amounts empty puts 50,000 into the
      // payment.
      xEditLST06->SetText(xEditLST04->Text());
    } else if (watched == xEditLST06) {
      // The rest of the price goes on account: 50,000 less a payment of 30,000 gives 20,000, and
      // full payment leaves the field empty. Without a price the field is emptied too, instead of
      // showing a negative amount.
      const int64_t price = StrToInt64Loose(xEditLST04->Text());
      xEditLST05->SetText(price == 0 ? std::string()
                                     : amountText(price - StrToInt64Loose(xEditLST06->Text())));
    }
    // Enter is never consumed, so the field still receives it.
    return false;
  }
  // By the time a key is released the grid has already moved, so the fields follow the arrow keys.
  if (watched == DBGridSLLST) showEntry();
  if (editing_) {
    return runKeyAction(
        {{Qt::Key_F12, [this] { SaveEntry(); }}, {Qt::Key_Escape, [this] { CancelEntry(); }}}, key);
  }
  return runKeyAction({{Qt::Key_F2, [this] { NewEntry(); }},
                       {Qt::Key_F3, [this] { ChangeEntry(); }},
                       {Qt::Key_F4, [this] { DeleteEntry(); }}},
                      key);
}
