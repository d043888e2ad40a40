// The values a tax invoice's forms share: lines, totals, texts and parties.
#include <gtest/gtest.h>

#include "InvoiceFixture.h"
#include "TestText.h"
#include "books/invoiceforms/TaxInvoiceValues.h"

namespace {

using namespace invoicefixture;

// Takes the lines by value so a caller can hand over a temporary or keep its own vector. An empty
// list is allowed and gives a document with a buyer only, which the party tests below use.
InvoiceDocument documentOf(std::vector<InvoiceLine> lines) {
  InvoiceDocument doc;
  doc.buyer = sampleBuyer();
  doc.lines = std::move(lines);
  return doc;
}

// Texts are padded on the left to the given width, and blankCount is the width less the text's
// length: 1234567 has 7 characters, so width 10 gives 3 and width 11 gives 4. A minus sign takes a
// place too, so -5000 leaves 5. A text longer than its width keeps every digit and counts 0
// blanks, not a negative number.
TEST(TaxInvoiceValuesTest, TextsArePaddedToTheFormsWidthsAndNeverCut) {
  struct Case {
    int64_t price;
    int supplyWidth;
    int vatWidth;
    const char* supply;
    const char* vat;
    int blanks;
  } cases[] = {
      {1234567, 10, 9, "   1234567", "   123456", 3},
      {1234567, 11, 10, "    1234567", "    123456", 4},
      {0, 10, 9, "         0", "        0", 9},
      {-5000, 10, 9, "     -5000", "     -500", 5},
      // Four lines of the largest supply LST17 holds need ten places.
      {999999999, 9, 8, "3999999996", "399999996", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.supply);
    InvoiceLine line = sampleLine("03", "X", c.price, 1);
    std::vector<InvoiceLine> lines{line};
    // Width 9 occurs only in the overflow case and serves here as its switch to four lines. The
    // VAT total adds up the lines' own VAT, 4 x 99999999 = 399999996, which is not a tenth of the
    // total supply.
    if (c.supplyWidth == 9) lines.assign(4, line);
    TaxInvoiceValues v(documentOf(lines), sampleSettings(), c.supplyWidth, c.vatWidth);
    EXPECT_EQ(v.supplyText, c.supply);
    EXPECT_EQ(v.vatText, c.vat);
    EXPECT_EQ(v.blankCount, c.blanks);
    EXPECT_EQ(v.grandTotal, v.totalSupply + v.totalVat);
  }
}

TEST(TaxInvoiceValuesTest, OnlyTheFirstFourLinesArePreparedAndCounted) {
  std::vector<InvoiceLine> six;
  for (int k = 1; k <= 6; ++k) six.push_back(sampleLine("03", "L" + std::to_string(k), 100, k));
  TaxInvoiceValues v(documentOf(six), sampleSettings(), 10, 9);
  EXPECT_EQ(v.lineCount, 4);
  EXPECT_EQ(v.lines[3].item, "L4");
  EXPECT_EQ(v.totalSupply, 1000);
  EXPECT_EQ(v.totalVat, 100);

  TaxInvoiceValues two(documentOf({six[0], six[1]}), sampleSettings(), 10, 9);
  EXPECT_EQ(two.lineCount, 2);
  // Slots past the last line must hold empty texts and zeros, because the forms have four slots
  // whatever the document's length.
  EXPECT_EQ(two.lines[2].month, "");
  EXPECT_EQ(two.lines[2].supply, 0);
}

TEST(TaxInvoiceValuesTest, PartiesAndTheirSecondLines) {
  InvoiceDocument doc = documentOf({});
  // The trailing blanks show that the two address lines are compared without them: a second line
  // that repeats the first becomes empty.
  doc.buyer.address2 = doc.buyer.address1 + "  ";
  TaxInvoiceValues v(doc, sampleSettings(), 10, 9);
  EXPECT_EQ(v.buyer.address2, "");
  EXPECT_EQ(v.buyer.company, sampleBuyer().company);
  EXPECT_EQ(v.supplier.company, sampleSettings().supplier.company);
  // Each character is followed by a blank, the last one included.
  EXPECT_EQ(v.buyerRegistration, "9 8 7 - 6 5 - 4 3 2 1 0 ");
  EXPECT_EQ(v.supplierRegistration, "1 2 3 - 4 5 - 6 7 8 9 0 ");
  EXPECT_FALSE(v.secondPartsUsed());

  struct Case {
    std::string InvoiceParty::*part;
    bool buyerSide;
  } cases[] = {{&InvoiceParty::type2, true},
               {&InvoiceParty::kind2, true},
               {&InvoiceParty::type2, false},
               {&InvoiceParty::kind2, false}};
  // Document and settings are built anew for each case, so one second part on one side alone has
  // to turn the flag on. A part made only of blanks counts as absent.
  for (const Case& c : cases) {
    InvoiceDocument d = documentOf({});
    InvoiceSettings s = sampleSettings();
    (c.buyerSide ? d.buyer : s.supplier).*c.part = cp("제조");
    EXPECT_TRUE(TaxInvoiceValues(d, s, 10, 9).secondPartsUsed());
    (c.buyerSide ? d.buyer : s.supplier).*c.part = "   ";
    EXPECT_FALSE(TaxInvoiceValues(d, s, 10, 9).secondPartsUsed());
  }
}

}  // namespace
