// The item-lines window on a fixture: the customer's lines under a filter
// every exit removes, the highest number of all customers, a new line with
// its amounts computed on leaving fields, a refused save that keeps the
// entry, a proposal another PC took meanwhile, delete, the print command
// through the document dialog, and the settings re-read after OK.
#include <QComboBox>
#include <QTableView>
#include <stdexcept>

#include "BookWindowFixture.h"
#include "ItemLinesFixture.h"
#include "books/books/EntryTexts.h"
#include "books/invoices/InvoiceLineEntry.h"
#include "books/invoices/uSGItem.h"
#include "books/invoices/uSGMain.h"
#include "common/edit/xEdit.h"

using namespace bookwindow;
using namespace itemlines;

namespace {

// Opens the item-lines window on real tables and works it as an operator would, with keys, focus
// changes and answered dialogs. SetUp stores two customers and three lines, and open() hands the
// window the current customer, both tables and print forms that only record the document number.
// Tests then compare three things: what the window shows, what the table holds and which message
// boxes came up. The window and the tests share the same cursors, so the filter the window sets on
// the lines can be read from the fixture directly.
class SGItemWindow : public BookWindowTest {
 protected:
  xb::Table customers, lines;
  std::vector<std::string> printed;  // document numbers the fake form got
  // Makes the fake form fail, to see how the window copes with an exception from printing.
  bool throwing = false;

  void SetUp() override {
    // The base comes first, because the tables are opened in its folder.
    BookWindowTest::SetUp();
    invoicefixture::openInvoiceTables(dir.path(), customers, lines);
    InvoiceParty buyer = invoicefixture::sampleBuyer();
    // The two blanks at the end show later that the window title uses the trimmed name.
    buyer.company = cp("가나상사  ");
    invoicefixture::addCustomer(customers, kCustomerA, buyer);
    buyer.company = cp("다라상사");
    invoicefixture::addCustomer(customers, kCustomerB, buyer);
    // open() takes the number and name from the current row, so the cursor must be on customer A.
    XB_ASSERT_OK(customers.goTo(1));
    addLine(kCustomerA, "1");
    // Customer B's line lies between the two of customer A, so the window has to skip a row in the
    // middle. The three lines take records 1 to 3, and a line added by a test becomes record 4.
    addLine(kCustomerB, "9");
    addLine(kCustomerA, "2");
  }
  void addLine(const std::string& customer, const std::string& number) {
    invoicefixture::addLine(lines, customer, number,
                            invoicefixture::sampleLine("05", "X", 1000, 1));
  }
  std::unique_ptr<TFormSGItem> open() {
    auto w = std::make_unique<TFormSGItem>(context);
    w->CustomerNo = customers.getString("ASDOC01");
    w->CustomerName = customers.getString("ASDOC03");
    w->Customers = &customers;
    w->ItemLines = &lines;
    // Each form of the window is replaced, so no test prints for real whichever key it presses.
    for (books::InvoiceForm& f : w->PrintForms) {
      f.print = [this](const QString&, xb::Table&, const InvoiceDocument& doc,
                       const InvoiceSettings&) {
        if (throwing) throw std::runtime_error("paper jam");
        printed.push_back(doc.number);
      };
    }
    w->show();
    w->activateWindow();
    // Focus changes reach the fields only in an active window, and leave() depends on them.
    QApplication::setActiveWindow(w.get());
    return w;
  }
  // Leaves `from` for `to` as the operator's Tab would.
  void leave(TxEdit* from, TxEdit* to) {
    // Events are processed after each step, so that `from` really has the focus before it loses
    // it; its leaving is what starts the computation.
    from->setFocus();
    QApplication::processEvents();
    to->setFocus();
    QApplication::processEvents();
  }
  // Must be called before the key that opens the dialog, as that key press does not return until
  // the dialog is closed. The number and key are captured by value because the function has ended
  // by the time they are used.
  void answerDocumentDialog(const std::string& number, Qt::Key key = Qt::Key_F12) {
    inNextDialog([number, key](QWidget* dialog) {
      dialog->findChild<TxEdit*>("EditDocNo")->SetText(number);
      QTest::keyClick(dialog, key);
    });
  }
};

TEST_F(SGItemWindow, ShowsTheCustomersLinesAndEveryExitRemovesTheFilter) {
  for (int exit = 0; exit < 3; ++exit) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("세금계산서/거래명세서 - 가나상사"));
    EXPECT_EQ(w->lastDocumentText(), QStringLiteral("9"));  // customer B's
    // The window opens on the customer's last line, not on the first.
    EXPECT_EQ(w->positionText(), QStringLiteral("2 / 2"));
    EXPECT_EQ(w->edit("LST02")->Text(), "2");
    EXPECT_EQ(w->stateCaption(), QStringLiteral("자료조회"));
    EXPECT_EQ(lines.filter(), books::customerFilter(kCustomerA));
    if (exit == 0) QTest::keyClick(w->grid(), Qt::Key_F12);
    if (exit == 1) QTest::keyClick(w->grid(), Qt::Key_Escape);
    if (exit == 2) w->close();
    // The window object still exists here, so it is the exit that took the filter off, not the
    // destructor.
    EXPECT_TRUE(lines.filter().empty()) << exit;
  }
}

TEST_F(SGItemWindow, ANewLineIsProposedComputedOnLeavingFieldsAndSaved) {
  auto w = open();
  QTest::keyClick(w->grid(), Qt::Key_F2);
  ASSERT_EQ(w->stateCaption(), QStringLiteral("신규입력"));
  // Customer A's highest number is 2, so 3 is proposed; customer B's 9 is shown as the last
  // document but does not count here.
  EXPECT_EQ(w->edit("LST02")->Text(), "3");
  EXPECT_EQ(w->edit("LST10")->Text(), "2024");
  EXPECT_EQ(w->edit("LST11")->Text(), "05");
  EXPECT_EQ(w->edit("LST12")->Text(), "15");
  EXPECT_EQ(w->edit("LST18")->Text(), "10");
  w->edit("LST15")->SetText("1,500");
  leave(w->edit("LST15"), w->edit("LST16"));
  EXPECT_EQ(books::typedAmount(w->edit("LST17")->Text()), 0);  // not on leaving the price
  w->edit("LST16")->SetText("3");
  // Leaving the quantity computes the supply, 1500 times 3, and leaving the supply computes the
  // VAT, 10 percent of 4500.
  leave(w->edit("LST16"), w->edit("LST17"));
  EXPECT_EQ(books::typedAmount(w->edit("LST17")->Text()), 4500);
  leave(w->edit("LST17"), w->edit("LST18"));
  EXPECT_EQ(books::typedAmount(w->edit("LST19")->Text()), 450);
  w->edit("LST17")->SetText("25");
  leave(w->edit("LST17"), w->edit("LST18"));
  // Ten percent of 25 is 2.5, and the fraction is dropped.
  EXPECT_EQ(books::typedAmount(w->edit("LST19")->Text()), 2);
  QTest::keyClick(w->edit("LST18"), Qt::Key_F12);
  EXPECT_EQ(w->stateCaption(), QStringLiteral("자료조회"));
  EXPECT_EQ(w->positionText(), QStringLiteral("3 / 3"));
  XB_ASSERT_OK(lines.goTo(4));
  EXPECT_EQ(lines.getString("LST01"), kCustomerA);
  EXPECT_EQ(lines.getTrimmed("LST02"), "3");
  EXPECT_EQ(lines.getInt("LST15"), 1500);
  // The supply typed by hand is kept: F12 in the rate field does not compute price times quantity,
  // 4500, over the 25.
  EXPECT_EQ(lines.getInt("LST17"), 25);
  EXPECT_EQ(lines.getInt("LST19"), 2);
  EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join("|").toStdString();
}

// F12 with the caret still in the quantity: the supply and the VAT that
// leaving it computes are saved, as if Enter had left the field.
TEST_F(SGItemWindow, F12InTheQuantityComputesTheSupplyBeforeTheSave) {
  auto w = open();
  QTest::keyClick(w->grid(), Qt::Key_F2);
  w->edit("LST15")->SetText("1,500");
  leave(w->edit("LST15"), w->edit("LST16"));
  w->edit("LST16")->selectAll();
  // The keys go to the field one by one and the focus never leaves it, so F12 itself has to start
  // the computation.
  QTest::keyClicks(w->edit("LST16"), QStringLiteral("3"));
  QTest::keyClick(w->edit("LST16"), Qt::Key_F12);
  ASSERT_EQ(w->stateCaption(), QStringLiteral("자료조회")) << boxes.texts().join("|").toStdString();
  XB_ASSERT_OK(lines.goTo(4));
  EXPECT_EQ(lines.getInt("LST17"), 4500);
}

TEST_F(SGItemWindow, AnAmountTooWideIsRefusedAndTheEntryKept) {
  auto w = open();
  QTest::keyClick(w->grid(), Qt::Key_F2);
  w->edit("LST15")->SetText("1,000,000");
  w->Save();
  ASSERT_EQ(boxes.shown().size(), 1u);
  // The message names the field at fault, here the unit price.
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("단가")));
  EXPECT_EQ(w->stateCaption(), QStringLiteral("신규입력"));
  // The window stays in the new-entry state with the amount still in its field, so the operator
  // can correct it without typing the rest again.
  EXPECT_EQ(books::typedAmount(w->edit("LST15")->Text()), 1000000);
  EXPECT_EQ(lines.recCount(), 3u);
}

TEST_F(SGItemWindow, AProposalAnotherPcTookIsMovedOnAndShown) {
  auto w = open();
  QTest::keyClick(w->grid(), Qt::Key_F2);
  ASSERT_EQ(w->edit("LST02")->Text(), "3");
  {
    xb::Table otherPc;
    XB_ASSERT_OK(ASDOCLSTTableOpen(otherPc, dir.path()));
    // The other PC's row is added after F2 has proposed 3 and before the save, the gap in which
    // two registers can collide.
    addRow(otherPc, {{"LST01", kCustomerA}, {"LST02", "3"}});
  }
  w->Save();
  EXPECT_EQ(w->stateCaption(), QStringLiteral("자료조회"));
  // The field shows the number really stored, and the box tells the operator, who last saw a 3.
  EXPECT_EQ(w->edit("LST02")->Text(), "4");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("문서번호 4")));
}

TEST_F(SGItemWindow, DeleteAsksFirst) {
  auto w = open();
  // The answer is set before F4, because the question is asked and answered within the key press.
  boxes.answer(false);
  QTest::keyClick(w->grid(), Qt::Key_F4);
  EXPECT_EQ(w->positionText(), QStringLiteral("2 / 2"));
  boxes.answer(true);
  QTest::keyClick(w->grid(), Qt::Key_F4);
  // With the last line gone the window stands on the one that remains.
  EXPECT_EQ(w->positionText(), QStringLiteral("1 / 1"));
  EXPECT_EQ(w->stateCaption(), QStringLiteral("자료조회"));
  // One question for each F4 and no further box after the deletion.
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("확실히 삭제하겠습니까?"));
  EXPECT_EQ(boxes.shown()[0].kind, MessageKind::Confirm);
}

TEST_F(SGItemWindow, PrintingGoesThroughTheDocumentDialogAndEndsOnTheCustomersLines) {
  auto w = open();
  inNextDialog([](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("범위설정"));
    // The dialog starts with the number and date of the line the window stands on, so a plain F12
    // prints that document.
    EXPECT_EQ(dialog->findChild<TxEdit*>("EditDocNo")->Text(), "2");  // the current line's
    EXPECT_EQ(dialog->findChild<TxEdit*>("EditDocDate")->Text(), "2024.05.15");
    EXPECT_EQ(dialog->findChild<QComboBox*>("ComboDocKind")->currentText(), QStringLiteral("영수"));
    QTest::keyClick(dialog, Qt::Key_F12);
  });
  QTest::keyClick(w->grid(), Qt::Key_F7);
  EXPECT_EQ(printed, std::vector<std::string>{"2"});
  answerDocumentDialog("9");  // customer B's number
  // Document 9 exists, but for customer B. It is reported as not found instead of being printed
  // for customer A.
  QTest::keyClick(w->grid(), Qt::Key_F8);
  answerDocumentDialog("1", Qt::Key_Escape);
  QTest::keyClick(w->grid(), Qt::Key_F7);
  // Neither the foreign number nor the Escape reached the form. Escape also shows no box, as the
  // count of two further down confirms.
  EXPECT_EQ(printed.size(), 1u);
  throwing = true;
  answerDocumentDialog("1");
  QTest::keyClick(w->grid(), Qt::Key_F8);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("해당하는 문서번호가 없습니다."));
  // The exception from the form ends as a message box and does not leave the window.
  EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("paper jam")));
  // Printing may move or filter the shared lines cursor; after a print, a refusal, a cancel and a
  // failure the window must be back on its own customer's lines.
  EXPECT_EQ(lines.filter(), books::customerFilter(kCustomerA));
  EXPECT_EQ(w->positionText(), QStringLiteral("2 / 2"));
}

TEST_F(SGItemWindow, TheSettingsAreReadAgainAfterOk) {
  auto w = open();
  EXPECT_EQ(w->settings().taxForm, "0");
  inNextDialog([](QWidget* dialog) {
    dialog->findChild<QComboBox*>("ComboSForm")->setCurrentIndex(2);
    QTest::keyClick(dialog, Qt::Key_F12);
  });
  QTest::keyClick(w->grid(), Qt::Key_F9);
  // F12 in the dialog saved item 2, and the open window uses it without being opened again.
  EXPECT_EQ(w->settings().taxForm, "2");
  inNextDialog([](QWidget* dialog) {
    dialog->findChild<QComboBox*>("ComboSForm")->setCurrentIndex(1);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::keyClick(w->grid(), Qt::Key_F9);
  // Escape discards item 1, so the value from the first round stands.
  EXPECT_EQ(w->settings().taxForm, "2");
}

}  // namespace

namespace {

TEST_F(SGItemWindow, TheRegistersF8OpensTheLinesOfItsCurrentCustomer) {
  // The register opens the tables itself, so the fixture's own cursors are closed first.
  customers.close();
  lines.close();
  TFormSGMain w(context);
  w.show();
  w.grid()->setCurrentIndex(w.grid()->model()->index(0, 0));  // 가나상사
  QString title;
  QString position;
  inNextDialog([&](QWidget* dialog) {
    title = dialog->windowTitle();
    // The cast is unchecked and relies on F8 opening this window. Both texts are copied out here,
    // because the dialog cannot be asked once the key press below has returned.
    position = static_cast<TFormSGItem*>(dialog)->positionText();
    QTest::keyClick(dialog, Qt::Key_F12);
  });
  QTest::keyClick(w.grid(), Qt::Key_F8);
  EXPECT_EQ(title, QStringLiteral("세금계산서/거래명세서 - 가나상사"));
  EXPECT_EQ(position, QStringLiteral("2 / 2"));
  // After the lines window closes, the register is still on the customer it was opened for.
  EXPECT_EQ(w.customers().recNo(), 1u);
  EXPECT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
}

}  // namespace
