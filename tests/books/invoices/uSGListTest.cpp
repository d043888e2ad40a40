// The issued-documents list: every item line in document-number order with
// its customer's number and company (empty for an unknown or deleted
// customer), the counter, and the report run from F7 with the range and
// company typed into its dialog.
#include <QLabel>
#include <QTableView>

#include "IssuedFixture.h"
#include "books/invoices/uSGList.h"
#include "books/books/uSLScope.h"
#include "common/edit/xEdit.h"

using issued::IssuedTest;

namespace {

// Drives the issued-documents window over the fixture's shared rows and reads each cell as display
// text, so formatting such as the thousands comma is part of what is compared. One test walks the
// grid and the row counter; the other prints from it. In the printing test the dialog callback and
// the file choice are set up before F7 is pressed, because the key press itself uses both.
QString cell(QTableView* grid, int row, int column) {
  return grid->model()->index(row, column).data().toString();
}

TEST_F(IssuedTest, TheListShowsEachLineWithItsCustomerInDocumentNumberOrder) {
  TFormSGList w(context);
  auto* grid = w.findChild<QTableView*>();
  ASSERT_NE(grid, nullptr);
  // Document 1 comes from customers 1, 2 and 1 again: the order follows the document number alone
  // and does not gather a customer's lines.
  const struct {
    const char *number, *company, *document, *supply;
  } expected[] = {{"1", "가나상사", "1", "1,000"},
                  {"2", "다라상회", "1", "5,000"},
                  {"1", "가나상사", "1", "2,000"},
                  {"2", "다라상회", "2", "7,000"},
                  {"1", "가나상사", "3", "100"},
                  {"3", "가마상점", "4", "9,000"},
                  {"", "", "5", "300"},
                  {"", "", "6", "400"}};
  // Stops the test on a wrong count, since a missing row would read as empty text and match the
  // blank number and company of the last two rows.
  ASSERT_EQ(grid->model()->rowCount(), 8);
  for (int row = 0; row < 8; ++row) {
    const auto& e = expected[row];
    EXPECT_EQ(cell(grid, row, 0), QString::fromUtf8(e.number)) << row;
    EXPECT_EQ(cell(grid, row, 1), QString::fromUtf8(e.company)) << row;
    EXPECT_EQ(cell(grid, row, 2), QString::fromUtf8(e.document)) << row;
    EXPECT_EQ(cell(grid, row, 10), QString::fromUtf8(e.supply)) << row;
  }
  EXPECT_EQ(grid->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(),
            QColor(Qt::yellow));
  auto* counter = w.findChild<QLabel*>("StaticTextRec");
  EXPECT_EQ(counter->text(), QStringLiteral("1 / 8"));
  // Model rows count from 0 and the counter from 1, so row 3 shows as 4.
  grid->setCurrentIndex(grid->model()->index(3, 0));
  EXPECT_EQ(counter->text(), QStringLiteral("4 / 8"));
}

TEST_F(IssuedTest, F7PrintsTheMonthOfTheCompanyTypedAndKeepsTheListsRow) {
  TFormSGList w(context);
  w.show();
  auto* grid = w.findChild<QTableView*>();
  grid->setCurrentIndex(grid->model()->index(3, 0));
  bookwindow::inNextDialog([](QWidget* d) {
    auto* dialog = qobject_cast<TFormSLScope*>(d);
    // A failed ASSERT here leaves only the callback, not the test around it.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("범위설정"));
    dialog->ChooseKind(2);
    dialog->findChild<TxEdit*>("EditMonth")->SetText("2024.05");
    // Blanks around the name and a missing ending must not matter: this still has to select 다라상회.
    dialog->findChild<TxEdit*>("EditCorp")->SetText(cp("  다라 "));
    QTest::keyClick(dialog, Qt::Key_F12);
  });
  ui.then(chooseText(dir / "out.txt"));
  QTest::keyClick(grid, Qt::Key_F7);
  EXPECT_EQ(documentsPrinted(),
            (std::vector<std::string>{"1 다라상회 5,000 500", "2 다라상회 7,000 700"}));
  EXPECT_TRUE(cp949::toQString(readFile(dir / "out.txt"))
                  .contains(QStringLiteral("월별 발행내역 ( 2024.05 )")));
  // Printing two documents must neither move the current row nor narrow the list.
  EXPECT_EQ(w.findChild<QLabel*>("StaticTextRec")->text(), QStringLiteral("4 / 8"));
  EXPECT_EQ(grid->model()->rowCount(), 8);
}

}  // namespace
