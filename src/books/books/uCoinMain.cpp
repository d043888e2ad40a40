// The cash book window.
#include "books/books/uCoinMain.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>

#include "books/books/BookPrints.h"
#include "books/books/EntryTexts.h"
#include "common/AppContext.h"
#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"
#include "data/tables/BookTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Runs the cash book one month at a time on top of BookWindow. month_ is the shared state: it
// selects the table, feeds the head labels and completes the day typed in SLB01. openBook sets it
// from the clock, and the month buttons, the calendar and the end of a period print all change it
// through ShowCashMonth. The opener slot of the form stays empty because openBook needs the month
// to open a table.
BookForm coinForm() {
  using books::BookCommand;
  return {books::BookKind::Cash,
          "FormCoinMain",
          "금전관리",
          "CoinMain",
          120,
          12,
          {},
          {{"SLB01", QStringLiteral("일"), 3},
           {"SLB02", QStringLiteral("적 요"), 12},
           {"SLB03", QStringLiteral("비 고"), 26},
           amountColumn("SLB12", QStringLiteral("지 출"), 11),
           amountColumn("SLB11", QStringLiteral("수 입"), 11),
           amountColumn("SLB13", QStringLiteral("잔 액"), 12)},
          {{"SLB01", " 적요일자", "99", 2, FieldAid::CashDay},
           {"SLB02", "*적    요", "", 12, FieldAid::Summary},
           {"SLB12", " 지 출 액", "999,999,999", 0},
           {"SLB11", " 수 입 액", "999,999,999", 0},
           {"SLB03", " 비    고", "", 26, FieldAid::None, true}},
          {{BookCommand::Recompute, "재계산[F7]", "잔액을 전체적으로 다시 계산합니다."},
           {BookCommand::RangePrint, "인쇄[F8]", "기간별, 적요별 보고서를 인쇄합니다."},
           {BookCommand::SummaryPrint, "합계[F9]", "적요별로 합계를 내어 보고서를 인쇄합니다."}},
          coinFoundForm(),
          coinSortForm(),
          "SLB021",
          std::nullopt};
}

// Without a focus policy a click leaves the keyboard focus in the entry field being typed in.
QPushButton* monthButton(const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

TFormCoinMain::TFormCoinMain(AppContext& context, QWidget* parent)
    : BookWindow(context, coinForm(), parent) {
  // The label and kind box pointers have no value until this body has run, so the methods that
  // write to them must not be called earlier.
  LabelYear = new QLabel;
  LabelYear->setObjectName(QStringLiteral("LabelYear"));
  LabelMonth = new QLabel;
  LabelMonth->setObjectName(QStringLiteral("LabelMonth"));
  for (QLabel* l : {LabelYear, LabelMonth}) l->setStyleSheet(QStringLiteral("color: red"));
  QPushButton* prior = monthButton("이전달");
  QPushButton* next = monthButton("다음달");
  QPushButton* current = monthButton("금월");
  QPushButton* calendar = monthButton("달력보기");
  connect(prior, &QPushButton::clicked, this, &TFormCoinMain::PriorMonth);
  connect(next, &QPushButton::clicked, this, &TFormCoinMain::NextMonth);
  connect(current, &QPushButton::clicked, this, &TFormCoinMain::CurrentMonth);
  connect(calendar, &QPushButton::clicked, this, &TFormCoinMain::PickMonth);
  // Inserted one by one at the head row's front: the last one ends first.
  for (QWidget* w :
       std::initializer_list<QWidget*>{calendar, current, next, prior, LabelMonth, LabelYear}) {
    addToHead(w);
  }
  // The user cannot type here. The text is set by fillFromRow and summaryPicked, and emptied by
  // fillDefaults and clearPanel.
  xEditGubun = new TxEdit;
  xEditGubun->setObjectName(QStringLiteral("xEditGubun"));
  xEditGubun->setReadOnly(true);
  xEditGubun->setFocusPolicy(Qt::NoFocus);
  xEditGubun->setStyleSheet(QStringLiteral("background: yellow"));
  addToEntry(QStringLiteral(" 구    분"), xEditGubun);
}

books::CashMonth TFormCoinMain::clockMonth() const {
  const QDate today = context_.now().date();
  return {today.year(), today.month()};
}

xb::Status TFormCoinMain::openBook() {
  // Each call goes back to the clock's month, whatever month was shown before. It must come first,
  // since the labels and the table name are taken from month_.
  month_ = clockMonth();
  LabelYear->setText(QString::number(month_.year));
  LabelMonth->setText(QStringLiteral("%1").arg(month_.month, 2, 10, QLatin1Char('0')));
  book_.close();
  return SLCOINTableOpen(book_, month_.yyyymm(), context_.dataFolder());
}

// Closes the old table before book_ is opened on the new month. month_ and the labels change
// before the open is tried, so after a failure they already name the requested month. The grid and
// entry are refreshed in either case.
void TFormCoinMain::ShowCashMonth(books::CashMonth month) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  month_ = month;
  LabelYear->setText(QString::number(month_.year));
  LabelMonth->setText(QStringLiteral("%1").arg(month_.month, 2, 10, QLatin1Char('0')));
  QApplication::beep();
  book_.close();
  const xb::Status opened = SLCOINTableOpen(book_, month_.yyyymm(), context_.dataFolder());
  if (opened) (void)book_.goBottom();
  refreshGrid();
  showEntry();
  paintOrderedColumn();
  QApplication::restoreOverrideCursor();
  // Reported last, once the wait cursor is gone and the grid and entry have been refreshed.
  if (!opened) ShowError(opened.message());
}

void TFormCoinMain::PriorMonth() { ShowCashMonth(month_.prior()); }

void TFormCoinMain::NextMonth() { ShowCashMonth(month_.next()); }

void TFormCoinMain::CurrentMonth() { ShowCashMonth(clockMonth()); }

void TFormCoinMain::PickMonth() {
  TxCalendar calendar;
  // Day 1 exists in every month, so the start date is valid. Of the picked date only year and
  // month are used.
  calendar.Date = QDate(month_.year, month_.month, 1);
  if (calendar.Execute(this)) ShowCashMonth({calendar.Date.year(), calendar.Date.month()});
}

QString TFormCoinMain::kind() const { return xEditGubun->text(); }

void TFormCoinMain::fillDefaults() {
  BookWindow::fillDefaults();
  // Set after the base defaults so that they cannot overwrite it. The day is the clock's even
  // while another month is shown: on the 5th it is "05".
  setEditText("SLB01", PadInt(context_.now().date().day(), 2, '0'));
  xEditGubun->Clear();
}

void TFormCoinMain::fillFromRow() {
  BookWindow::fillFromRow();
  // The kind is worked out from the payment edit SLB12, so the base must have filled the edits
  // first.
  xEditGubun->setText(QString::fromUtf8(books::cashKind(editText("SLB12"))));
}

void TFormCoinMain::clearPanel() {
  BookWindow::clearPanel();
  xEditGubun->Clear();
}

// Completes the typed day with the shown month and writes the result back to the entry. A day that
// cashDay refuses leaves the entry unchanged, names SLB01 as the bad field and returns the
// message, with the month's length filled in: 29 for February 2024.
std::optional<QString> TFormCoinMain::fitDates(books::BookEntry* e, std::string* badField) const {
  const std::optional<std::string> day = books::cashDay(e->slb01, month_.year, month_.month);
  if (!day) {
    *badField = "SLB01";
    return QString::fromUtf8(books::kBadDayMessage)
        .arg(QDate(month_.year, month_.month, 1).daysInMonth());
  }
  e->slb01 = *day;
  return std::nullopt;
}

void TFormCoinMain::summaryPicked(const std::string& kind, bool byEnter) {
  xEditGubun->SetText(kind);
  // The picked kind is CP949 while the literal is UTF-8, so the literal is converted before the
  // bytes are compared.
  const bool expense = TrimStr(kind) == cp949::fromUtf8Lossy("지출");
  // The entry order is SLB02, SLB12, SLB11. After Enter a payment needs no help, as the key's own
  // move leads from SLB02 to SLB12. For a receipt the focus is put on SLB12 first, so that the
  // same move ends on SLB11. A pick without Enter has no such move and goes straight to its field.
  if (byEnter) {
    // The Enter key's own move to the next field follows on its release.
    if (!expense) edit("SLB12")->setFocus();
  } else {
    edit(expense ? "SLB12" : "SLB11")->setFocus();
  }
}

void TFormCoinMain::runOwnCommand(books::BookCommand command) {
  using books::BookCommand;
  if (command == BookCommand::Recompute) RecomputeAll();
  if (command == BookCommand::RangePrint) PeriodPrint();
  if (command == BookCommand::SummaryPrint) SummaryPrint();
}

void TFormCoinMain::RecomputeAll() {
  if (!book_.isOpen()) return;
  // Brings the table to the grid's row before the balances are rebuilt.
  positionOnGridRow();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status done = books::recomputeBalances(book_, books::BalanceRule::Cash);
  QApplication::restoreOverrideCursor();
  refreshGrid();
  showEntry();
  // A failed run still refreshes the grid and entry first, so they are redrawn before the message
  // appears.
  if (!done) ShowError(done.message());
}

void TFormCoinMain::PeriodPrint() {
  // Kept so that the window can return to this month after the print, which is given book_ itself.
  const books::CashMonth shown = month_;
  TxSLScope scope(context_, ScopeForm::Scope93);
  scope.Range.from = shown.firstDay();
  scope.Range.to = shown.lastDay();
  if (scope.Execute(this)) {
    books::PrintCashPeriod(context_.dataFolder(), book_, scope.Range.from, scope.Range.to,
                           scope.Range.summary);
  }
  // Runs after a cancel too. It reopens the month on its last row, so the row selected before the
  // print is not kept.
  ShowCashMonth(shown);
  activateWindow();
}

void TFormCoinMain::SummaryPrint() {
  if (!book_.isOpen()) return;
  const std::string title = cp949::fromUtf8Lossy(month_.summaryTitle());
  // The lambda holds title by reference, so it may only be called while this method is still
  // running.
  printFiltered(std::string(), 2,
                [&] { books::PrintCashSummary(context_.dataFolder(), book_, title); });
}
