// The loan book window.
#include "books/books/uLentMain.h"

#include "books/books/BookPrints.h"
#include "data/tables/BookTables.h"

namespace {

// Describes the loan book as data for BookWindow: table opener, grid columns, entry fields,
// buttons and the SLL master, joined in one BookForm that the constructor passes to the base. The
// class adds only the range print and, unlike the card book, keeps the base's opening row. Limit
// and ClearLimit are listed in the form, but runOwnCommand does nothing for them.
BookForm lentForm() {
  using books::BookCommand;
  return {books::BookKind::Loan,
          "FormLentMain",
          "대출관리",
          "LentMain",
          170,
          170,
          SLLENTTableOpen,
          {{"SLB01", QStringLiteral("적요일자"), 10},
           {"SLB02", QStringLiteral("해당년월"), 7},
           {"SLB03", QStringLiteral("거래은행"), 18},
           amountColumn("SLB11", QStringLiteral("상환액"), 11),
           amountColumn("SLB12", QStringLiteral("미상환액"), 11)},
          {{"SLB01", "*적요일자", "9999.99.99", 10, FieldAid::Calendar},
           {"SLB02", " 해당년월", "9999.99", 7},
           {"SLB11", " 상환금액", "999,999,999", 0},
           {"SLB12", " 미상환액", "999,999,999", 0},
           {"SLB03", "*대출은행", "", 18, FieldAid::Master}},
          {{BookCommand::RangePrint, "인쇄[F9]", "기간별, 적요별 보고서를 인쇄합니다."},
           {BookCommand::Limit, "범위[F10]", "특정한 조건의 자료만이 화면에 나타납니다."},
           {BookCommand::ClearLimit, "해지[F11]", "범위설정을 해지합니다."}},
          lentFoundForm(),
          lentSortForm(),
          "",
          BookMaster{SLLTableOpen, lentSeekForm(), "SLL01"}};
}

}  // namespace

TFormLentMain::TFormLentMain(AppContext& context, QWidget* parent)
    : BookWindow(context, lentForm(), parent) {}

void TFormLentMain::runOwnCommand(books::BookCommand command) {
  if (command == books::BookCommand::RangePrint) {
    // Scope92 offers a day, a month or a period, so no summary or company reaches the print.
    runListPrint(ScopeForm::Scope92, books::ListBook::Loan, false, 0, books::PrintLoanList);
  }
}
