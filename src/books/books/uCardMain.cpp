// The card book window.
#include "books/books/uCardMain.h"

#include "books/books/BookPrints.h"
#include "data/tables/BookTables.h"

namespace {

// Describes the card book as data and leaves the window's general work to BookWindow. cardForm
// gathers the table opener, grid columns, entry fields, command buttons and SLD master into one
// BookForm, which the constructor hands to the base. The class itself adds the opening row and the
// range print. Of the three commands in the form, runOwnCommand acts on RangePrint alone.
BookForm cardForm() {
  using books::BookCommand;
  return {books::BookKind::Card,
          "FormCardMain",
          "카드관리",
          "CardMain",
          120,
          12,
          SLCARDTableOpen,
          {{"SLB01", QStringLiteral("적요일자"), 10},
           {"SLB02", QStringLiteral("해당년월"), 7},
           {"SLB03", QStringLiteral("거래카드"), 14},
           amountColumn("SLB11", QStringLiteral("일시불"), 10),
           amountColumn("SLB12", QStringLiteral("할부금"), 10),
           amountColumn("SLB13", QStringLiteral("서비스"), 10),
           amountColumn("SLB14", QStringLiteral("납입총액"), 10)},
          {{"SLB01", "*적요일자", "9999.99.99", 10, FieldAid::Calendar},
           {"SLB02", " 해당년월", "9999.99", 7},
           {"SLB11", " 일 시 불", "999,999,999", 0},
           {"SLB12", " 할부금액", "999,999,999", 0},
           {"SLB13", " 서 비 스", "999,999,999", 0},
           {"SLB14", " 납입총액", "999,999,999", 0},
           {"SLB03", "*거래카드", "", 14, FieldAid::Master, true}},
          {{BookCommand::RangePrint, "인쇄[F9]", "기간별, 적요별 보고서를 인쇄합니다."},
           {BookCommand::Limit, "범위[F11]", "특정한 조건의 자료만이 화면에 나타납니다."},
           {BookCommand::ClearLimit, "해지[F12]", "범위설정을 해지합니다."}},
          cardFoundForm(),
          cardSortForm(),
          "",
          BookMaster{SLDTableOpen, cardSeekForm(), "SLD01"}};
}

}  // namespace

TFormCardMain::TFormCardMain(AppContext& context, QWidget* parent)
    : BookWindow(context, cardForm(), parent) {}

// The status is dropped, so a failed move shows no message here.
void TFormCardMain::goToOpeningRow() { (void)book_.goTop(); }

void TFormCardMain::runOwnCommand(books::BookCommand command) {
  if (command == books::BookCommand::RangePrint) {
    // Scope92 builds neither a summary nor a company edit, so the answer carries dates only.
    // PrintCardList is passed on, not called here.
    runListPrint(ScopeForm::Scope92, books::ListBook::Card, false, 0, books::PrintCardList);
  }
}
