// The print command: its two plain messages, the form each setting picks,
// the document of exactly one customer, the question when a form has fewer
// slots than the document has lines, and an error from the form.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ItemLinesFixture.h"
#include "ScriptedMessageBoxes.h"
#include "books/invoiceforms/InvoicePrinting.h"

namespace {

using namespace itemlines;

// Tests the decisions printDocument makes before and after a form runs, without printing anything.
// The real form list is kept with its names, settings and slots, but each print function is
// replaced by one that stores a PrintCall or throws on demand. A test adds lines, sets the form
// settings, queues an answer where a question is expected, and calls print. It then compares the
// return value, the recorded calls and the message boxes shown, which add up over a whole test
// unless cleared.
struct PrintCall {
  std::string form;
  QString title;
  InvoiceDocument doc;
};

class InvoicePrintingTest : public ItemLinesTest {
 protected:
  ScriptedMessageBoxes boxes;
  std::vector<PrintCall> calls;
  InvoiceSettings settings;
  bool throwing = false;

  // The five forms with their real names and slots, each recording its call.
  books::InvoiceForms recordingForms() {
    books::InvoiceForms forms = books::invoiceForms(dir.path());
    for (books::InvoiceForm& f : forms) {
      // The name is copied into the closure, while the fixture is held by pointer, so the returned
      // forms must not outlive the test.
      f.print = [this, name = std::string(f.className)](const QString& title, xb::Table&,
                                                        const InvoiceDocument& doc,
                                                        const InvoiceSettings&) {
        // Thrown before the call is recorded, so a failed print leaves calls as it was.
        if (throwing) throw std::runtime_error("printer gone");
        calls.push_back({name, title, doc});
      };
    }
    return forms;
  }
  void SetUp() override {
    ItemLinesTest::SetUp();
    addCustomer(kCustomerA, cp("가나상사"));
    addCustomer(kCustomerB, cp("다라상사"));
    // Adding B moved the table off A, and the buyer block is read from the current row.
    XB_ASSERT_OK(customers.goTo(1));
  }
  bool print(books::DocumentKind kind, const std::string& number) {
    // The customer key is fixed to A, so B's lines may never reach a form, whatever number is
    // asked for.
    return books::printDocument(recordingForms(), kind, {number, "2024.05.15", cp("영수")},
                                customers, lines, kCustomerA, settings);
  }
};

TEST_F(InvoicePrintingTest, ABlankOrUnknownNumberIsToldPlainly) {
  addLine(kCustomerA, "1");
  addLine(kCustomerB, "2");
  const struct {
    const char* number;
    const char* message;
  } cases[] = {{"   ", "문서번호가 공백이면 안됩니다."},
               {"", "문서번호가 공백이면 안됩니다."},
               {"7", "해당하는 문서번호가 없습니다."},
               {"2", "해당하는 문서번호가 없습니다."}};  // B's number only
  for (const auto& c : cases) {
    EXPECT_FALSE(print(books::DocumentKind::TaxInvoice, c.number));
    // Must stop the test when no box was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(boxes.shown().empty()) << c.number;
    EXPECT_EQ(boxes.shown().back().kind, MessageKind::Plain) << c.number;
    EXPECT_EQ(boxes.shown().back().text, QString::fromUtf8(c.message)) << c.number;
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(InvoicePrintingTest, TheSettingChoosesTheFormAndOtherValuesPrintNothing) {
  addLine(kCustomerA, "1");
  const struct {
    books::DocumentKind kind;
    const char* setting;
    const char* form;  // "" prints nothing
  } cases[] = {{books::DocumentKind::TaxInvoice, "0", "TSLPrt45"},
               {books::DocumentKind::TaxInvoice, "1", "TSLPrt41"},
               {books::DocumentKind::TaxInvoice, "2", "TSLPrt43"},
               {books::DocumentKind::TaxInvoice, "3", ""},
               {books::DocumentKind::TaxInvoice, "", ""},
               {books::DocumentKind::Statement, "0", "TSLPrt46"},
               {books::DocumentKind::Statement, "1", "TSLPrt42"},
               {books::DocumentKind::Statement, "2", ""}};
  for (const auto& c : cases) {
    calls.clear();
    // The setting of the other kind stays at "0", which is valid. If printDocument looked at the
    // wrong one, Statement with "2" would print a form instead of nothing.
    settings.taxForm = c.kind == books::DocumentKind::TaxInvoice ? c.setting : "0";
    settings.statementForm = c.kind == books::DocumentKind::Statement ? c.setting : "0";
    // An empty form name stands for a refused setting, for which print must return false.
    EXPECT_EQ(print(c.kind, "1"), *c.form != 0) << c.form;
    if (!*c.form) {
      EXPECT_TRUE(calls.empty()) << c.setting;
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << c.form;
    EXPECT_EQ(calls[0].form, c.form);
    EXPECT_EQ(calls[0].title, c.kind == books::DocumentKind::TaxInvoice
                                  ? QStringLiteral("세금계산서 인쇄")
                                  : QStringLiteral("거래명세서 인쇄"));
  }
  // A setting without a form is refused silently, and a successful print shows no box of its own
  // either.
  EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join("|").toStdString();
}

TEST_F(InvoicePrintingTest, TheDocumentIsTheCustomersLinesOfThatNumberOnly) {
  addLine(kCustomerA, "1", 1000);
  addLine(kCustomerA, "10", 2000);
  addLine(kCustomerB, "1", 3000);
  addLine(kCustomerA, "1", 4000);
  // The filter shows only document 10, so the lines of document 1 are found only if printDocument
  // looks past it; the last check wants the filter back unchanged.
  XB_ASSERT_OK(lines.setFilter("LST18 = 10"));
  ASSERT_TRUE(print(books::DocumentKind::TaxInvoice, "1"));
  ASSERT_EQ(calls.size(), 1u);
  const InvoiceDocument& doc = calls[0].doc;
  ASSERT_EQ(doc.lines.size(), 2u);
  // 1000 + 4000 = 5000; taking in A's document 10 or B's line would change the sum or the line
  // count.
  EXPECT_EQ(doc.lines[0].supply + doc.lines[1].supply, 5000);
  EXPECT_EQ(doc.number, "1");
  EXPECT_EQ(doc.writtenDate, "2024.05.15");
  EXPECT_EQ(doc.receiptKind, cp("영수"));
  EXPECT_EQ(doc.buyer.company, cp("가나상사"));
  EXPECT_EQ(lines.filter(), "LST18 = 10");
}

TEST_F(InvoicePrintingTest, LinesPastTheFormsSlotsAreToldAndTheOperatorDecides) {
  // Six lines against a form with four slots: the question must name the 6 lines and the 6 - 4 = 2
  // that would be left out.
  for (int i = 0; i < 6; ++i) addLine(kCustomerA, "1", 100 * (i + 1));
  boxes.answer(false);
  // Answering no counts as not printed: the result is false and no form is called.
  EXPECT_FALSE(print(books::DocumentKind::TaxInvoice, "1"));
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("6줄")));
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("2줄이 빠지고")));
  boxes.answer(true);
  EXPECT_TRUE(print(books::DocumentKind::TaxInvoice, "1"));
  ASSERT_EQ(calls.size(), 1u);
  // After yes the document itself is cut to four lines, so the form never sees the other two.
  EXPECT_EQ(calls[0].doc.lines.size(), 4u);
  // The A4 statement has room for all six: no question.
  EXPECT_TRUE(print(books::DocumentKind::Statement, "1"));
  // One box for the refused print and one for the accepted print; the statement added none.
  EXPECT_EQ(boxes.shown().size(), 2u);
}

// The question says the totals are the printed lines' only: every form is
// handed exactly the lines it has slots for, the first ones in order.
TEST_F(InvoicePrintingTest, EveryFormGetsOnlyTheLinesItPrintsAfterYes) {
  // More lines than any form has slots, so each form raises the question. The supplies rise by 10,
  // which lets the last line handed over show where the cut was made.
  for (int i = 0; i < 100; ++i) addLine(kCustomerA, "1", 10 * (i + 1));
  for (const books::InvoiceForm& form : recordingForms()) {
    SCOPED_TRACE(form.className);
    // Taken from the form itself, so that printDocument picks this very form; a form added to the
    // list later is covered without a change here.
    settings.taxForm = settings.statementForm = form.setting;
    calls.clear();
    boxes.answer(true);
    EXPECT_TRUE(print(form.kind, "1"));
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].form, form.className);
    ASSERT_EQ(calls[0].doc.lines.size(), size_t(form.lineSlots));
    // Line n has a supply of 10 * n, so with 4 slots the last one must be 40; a cut that kept the
    // last lines or changed their order would give another value.
    EXPECT_EQ(calls[0].doc.lines.back().supply, 10 * form.lineSlots);
  }
}

TEST_F(InvoicePrintingTest, AnErrorFromTheFormIsToldAndNothingIsCalledDone) {
  addLine(kCustomerA, "1");
  throwing = true;
  // The exception must not leave printDocument: it becomes a false result and a single box that
  // carries the exception's own text.
  EXPECT_FALSE(print(books::DocumentKind::TaxInvoice, "1"));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("printer gone")));
}

}  // namespace
