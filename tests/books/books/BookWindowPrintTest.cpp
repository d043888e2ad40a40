// List prints run from the deposit window: the range dialog's choice, the
// limit to one bank carried into the print, and the window's limit, order
// and row put back afterwards.
#include <QTableView>

#include "BookWindowFixture.h"
#include "PrintFixtures.h"
#include "books/books/BookFilters.h"
#include "books/books/uBankMain.h"
#include "books/books/uSLScope.h"
#include "common/edit/xEdit.h"

using namespace bookwindow;

namespace {

// Seeds four dated deposit rows over two banks, then prints from the window into a text file and
// reads that file back. The dialogs open inside the call that prints, so each test queues its
// answers first: answerRange for the range dialog, then ui.then for the file chooser. printedRows
// counts a bank's code in the output, which shows which rows passed. After each print round the
// tests also look at the window's filter, order or position, since printing works on the same book
// the user is browsing.
class BankWindowPrint : public BookWindowPrintTest {
 protected:
  void SetUp() override {
    BookWindowPrintTest::SetUp();
    XB_ASSERT_OK(SLBANKTableCreate(dir / "SLBANK.DBF"));
    XB_ASSERT_OK(SLGTableCreate(dir / "SLG.DBF"));
    for (const char* bank : {"AAA", "BBB"}) addRow(dir / "SLG.DBF", {{"SLG01", bank}});
    const struct {
      const char* date;
      const char* summary;
      const char* bank;
    } rows[] = {{"2024.05.02", "PAY", "AAA"},
                {"2024.05.03", "PAY", "BBB"},
                {"2024.05.04", "FEE", "AAA"},
                {"2024.06.01", "PAY", "AAA"}};
    for (const auto& r : rows) {
      addRow(dir / "SLBANK.DBF", {{"SLB01", r.date}, {"SLB02", r.summary}, {"SLB03", r.bank}});
    }
  }
  // Answers the next range dialog with kind `kind` and its first edits.
  static void answerRange(int kind, const char* from, const char* to, const char* summary) {
    // Captured by value because the lambda runs after answerRange has returned. Only the pointers
    // are copied, so callers pass string literals.
    inNextDialog([=](QWidget* w) {
      auto* dialog = qobject_cast<TFormSLScope*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->ChooseKind(kind);
      // Kinds 1 and 2 have a single edit and ignore `to`; kind 2 with "2024.05" fills EditMonth
      // alone.
      const char* first = kind == 1 ? "EditDay" : (kind == 2 ? "EditMonth" : "EditFrom");
      dialog->findChild<TxEdit*>(first)->SetText(from);
      if (kind == 3) dialog->findChild<TxEdit*>("EditTo")->SetText(to);
      if (auto* s = dialog->findChild<TxEdit*>("EditSummary")) s->SetText(summary);
      QTest::keyClick(dialog, Qt::Key_F12);
    });
  }
  int printedRows(const std::string& bank, const char* file = "out.txt") {
    const std::string text = readFile(dir / file);
    int n = 0;
    // Moves on one character after a hit and counts occurrences, not lines, so a code in a heading
    // would count too.
    for (size_t at = 0; (at = text.find(bank, at)) != std::string::npos; ++at) ++n;
    return n;
  }
};

TEST_F(BankWindowPrint, APrintWhileLimitedToABankPrintsOnlyItsRowsAndKeepsTheLimit) {
  TFormBankMain w(context);
  w.show();
  pressInNextDialog(Qt::Key_Return);  // the picker's first bank, AAA
  w.Limit();
  ASSERT_EQ(w.positionText(), QStringLiteral("3 / 3"));
  answerRange(2, "2024.05", "", "");
  ui.then(chooseText(dir / "out.txt"));
  QTest::keyClick(w.grid(), Qt::Key_F8);
  // AAA has rows on 05.02, 05.04 and 06.01; the month drops the last one and the limit drops BBB.
  EXPECT_EQ(printedRows("AAA"), 2);
  EXPECT_EQ(printedRows("BBB"), 0);
  EXPECT_NE(readFile(dir / "out.txt").find(cp("월별 예금현황 ( 2024.05 )")), std::string::npos);
  EXPECT_EQ(w.book().filter(), books::limitFilter(w.limit()));
  EXPECT_EQ(w.positionText(), QStringLiteral("3 / 3"));

  answerRange(3, "2024.05.01", "2024.05.31", "FEE");  // with a summary
  ui.then(chooseText(dir / "out2.txt"));
  w.run(books::BookCommand::RangePrint);
  // Of the two AAA rows in May only 05.04 is a FEE. A second file keeps the first print's rows out
  // of the count.
  EXPECT_EQ(printedRows("AAA", "out2.txt"), 1);
}

TEST_F(BankWindowPrint, TheSummaryTotalsPrintInSummaryOrderAndTheOrderIsPutBack) {
  TFormBankMain w(context);
  w.show();
  answerRange(3, "2024.05.01", "2024.05.31", "");
  ui.then(chooseText(dir / "out.txt"));
  QTest::keyClick(w.grid(), Qt::Key_F9);
  const std::string text = readFile(dir / "out.txt");
  const size_t fee = text.find("FEE"), pay = text.find("PAY");
  ASSERT_NE(fee, std::string::npos);
  // Needed before the comparison: npos is the largest size_t, so a missing PAY would make fee <
  // pay pass.
  ASSERT_NE(pay, std::string::npos);
  // By date the PAY of 05.02 would come first, so FEE ahead of it proves the summary order.
  EXPECT_LT(fee, pay);
  EXPECT_EQ(w.book().order(), 1);
  EXPECT_TRUE(w.book().filter().empty());
  EXPECT_EQ(w.positionText(), QStringLiteral("4 / 4"));
}

}  // namespace
