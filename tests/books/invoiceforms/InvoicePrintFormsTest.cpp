// The print command through the real paper forms: each setting reaches its
// form, which prints the register's customer and only his lines of the
// number asked for, to the text output.
#include <gtest/gtest.h>

#include "InvoiceFixture.h"
#include "PrintFixtures.h"
#include "books/invoiceforms/InvoicePrinting.h"
#include "common/xModuleText.h"

namespace {

// Runs printDocument with the real forms and reads back the text file each one writes. SetUp
// stores two customers whose documents share the number "1", and leaves the customer table on the
// first. The test then goes through each pairing of document kind and setting, queues the answer
// to the output dialog, prints, and searches the file for text that must or must not be there.
class InvoicePrintFormsTest : public PrintTest {
 protected:
  xb::Table customers, lines;
  void SetUp() override {
    invoicefixture::openInvoiceTables(dir.path(), customers, lines);
    InvoiceParty buyer = invoicefixture::sampleBuyer();
    invoicefixture::addCustomer(customers, "1", buyer);
    buyer.company = Cp949("다른상사");
    invoicefixture::addCustomer(customers, "2", buyer);
    invoicefixture::addLine(lines, "1", "1", invoicefixture::sampleLine("05", "MINE1", 1500, 3));
    invoicefixture::addLine(lines, "1", "10", invoicefixture::sampleLine("05", "MINE10", 700, 1));
    invoicefixture::addLine(lines, "2", "1", invoicefixture::sampleLine("05", "THEIRS1", 900, 2));
    // The buyer is taken from the current row, and adding customer 2 moved the table away from
    // customer 1.
    ASSERT_TRUE(customers.goTo(1).isOk());
  }
};

TEST_F(InvoicePrintFormsTest, EachSettingPrintsTheCustomersDocumentOnItsForm) {
  const books::InvoiceForms forms = books::invoiceForms(dir.path());
  const struct {
    books::DocumentKind kind;
    const char* setting;
  } cases[] = {{books::DocumentKind::TaxInvoice, "0"},
               {books::DocumentKind::TaxInvoice, "1"},
               {books::DocumentKind::TaxInvoice, "2"},
               {books::DocumentKind::Statement, "0"},
               {books::DocumentKind::Statement, "1"}};
  int run = 0;
  for (const auto& c : cases) {
    InvoiceSettings settings = invoicefixture::sampleSettings();
    // Both settings get the same value, as the document kind decides which of them is used.
    settings.taxForm = settings.statementForm = c.setting;
    // The counter is raised here, so a failure message shows one more than the number in the file
    // name: run 1 wrote out0.txt.
    const std::filesystem::path out = dir / ("out" + std::to_string(run++) + ".txt");
    // The answer has to be queued before printing, because the dialog opens inside printDocument.
    ui.then(chooseText(out));
    ASSERT_TRUE(books::printDocument(forms, c.kind, {"1", "2024.05.15", Cp949("영수")}, customers,
                                     lines, "         1", settings))
        << run;
    const std::string text = readFile(out);
    EXPECT_NE(text.find("MINE1"), std::string::npos) << run << "\n" << text;
    // "MINE10" contains "MINE1", so the search above would also succeed on the wrong line; only
    // together do the two checks prove that document "1" was printed.
    EXPECT_EQ(text.find("MINE10"), std::string::npos) << run;
    EXPECT_EQ(text.find("THEIRS1"), std::string::npos) << run;
    EXPECT_NE(text.find(Cp949("한빛상사")), std::string::npos) << run;
  }
  // Only the engine's notice that each text file was written.
  for (const ShownMessage& m : boxes.shown()) {
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("보고서가 텍스트 화일로")))
        << m.text.toStdString();
  }
}

}  // namespace
