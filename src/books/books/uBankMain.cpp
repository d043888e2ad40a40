// The deposit book window.
#include "books/books/uBankMain.h"

#include <QApplication>

#include "books/books/BookPrints.h"
#include "books/masters/uBankStat.h"
#include "common/AppContext.h"
#include "data/tables/BookTables.h"
#include "platform/MessageBoxes.h"

namespace {

// Sets up the deposit book on top of BookWindow: bankForm() describes the columns, entry fields
// and commands, and the class adds the deposit settings. These are read when the book opens and
// again after the settings dialog, and they decide the rule for balances. Commands reach the class
// through runOwnCommand().
BookForm bankForm() {
  using books::BookCommand;
  // The values are positional and must follow the member order of BookForm. SLB13 is a grid column
  // but no entry field, because the balance is computed and not typed.
  return {books::BookKind::Deposit,
          "FormBankMain",
          "예금관리",
          "BankMain",
          120,
          12,
          SLBANKTableOpen,
          {{"SLB01", QStringLiteral("적요일자"), 10},
           {"SLB02", QStringLiteral("적요"), 12},
           {"SLB03", QStringLiteral("거래은행(참고)"), 18},
           amountColumn("SLB12", QStringLiteral("출금액"), 11),
           amountColumn("SLB11", QStringLiteral("입금액"), 11),
           amountColumn("SLB13", QStringLiteral("잔액"), 12)},
          {{"SLB01", "*적요일자", "9999.99.99", 10, FieldAid::Calendar},
           {"SLB02", "*적    요", "", 12, FieldAid::Summary},
           {"SLB12", "출 금 액", "999,999,999", 0},
           {"SLB11", " 입 금 액", "999,999,999", 0},
           {"SLB03", "*거래은행", "", 18, FieldAid::Master, true}},
          {{BookCommand::Recompute, "재계산", "예금잔액을 다시 계산합니다."},
           {BookCommand::RangePrint, "인쇄[F8]", "기간별, 적요별 보고서를 인쇄합니다."},
           {BookCommand::SummaryPrint, "합계[F9]", "적요별로 합계를 내어 보고서를 인쇄합니다."},
           {BookCommand::Limit, "범위[F10]", "특정한 조건의 자료만이 화면에 나타납니다."},
           {BookCommand::ClearLimit, "해지[F11]", "범위설정을 해지합니다."},
           {BookCommand::Settings, "환경[F12]", "거래은행별 잔액계산여부를 지정합니다."}},
          bankFoundForm(),
          bankSortForm(),
          "SLB022",
          BookMaster{SLGTableOpen, bankSeekForm(), "SLG01"}};
}

}  // namespace

TFormBankMain::TFormBankMain(AppContext& context, QWidget* parent)
    : BookWindow(context, bankForm(), parent) {}

xb::Status TFormBankMain::openBook() {
  // Read before the base class opens the book, so that balanceRule() and enterOpensMasterPicker()
  // already answer from the current settings.
  settings_ = books::readDepositSettings(context_.dataFolder());
  return BookWindow::openBook();
}

void TFormBankMain::runOwnCommand(books::BookCommand command) {
  using books::BookCommand;
  switch (command) {
    case BookCommand::Recompute:
      return Recompute();
    case BookCommand::RangePrint:
      return runListPrint(ScopeForm::Scope91, books::ListBook::Deposit, true, 0,
                          books::PrintBankList);
    case BookCommand::SummaryPrint:
      return runListPrint(ScopeForm::Scope92, books::ListBook::Deposit, false, 2,
                          books::PrintBankSummary);
    case BookCommand::Settings:
      return Settings();
    default:
      return;
  }
}

void TFormBankMain::Recompute() {
  if (!book_.isOpen()) return;
  positionOnGridRow();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The status is held until the grid and entry are refreshed, so the screen follows the table
  // even after a failure. The wait cursor is removed before the error box can appear.
  const xb::Status done = books::recomputeBalances(book_, books::recomputeRule(settings_));
  QApplication::restoreOverrideCursor();
  refreshGrid();
  showEntry();
  if (!done) ShowError(done.message());
}

void TFormBankMain::Settings() {
  {
    // The inner block destroys the dialog before the settings are read again. The reread happens
    // however the dialog was closed, and no balance is recomputed here.
    TFormBankStat dialog(context_.dataFolder(), this);
    dialog.exec();
  }
  settings_ = books::readDepositSettings(context_.dataFolder());
}
