// The continuous transaction statement: every field at its grid position on
// the PDF printer, eighteen lines of a longer document with their totals,
// the receipt mark, the text output.
#include <gtest/gtest.h>

#include "StatementFixture.h"
#include "books/invoiceforms/uSLPrt42.h"
#include "common/xModuleText.h"

namespace {

using namespace statementfixture;

class TSLPrt42Test : public StatementTest {
 protected:
  void print() {
    TSLPrt42 form;
    form.DataFolder = dir.path();
    form.PrintStatementContinuous(QStringLiteral("거래명세서 인쇄"), customers, doc, settings);
  }
  static WordAt amount(int64_t value, int width, int row, int column) {
    const std::string text = GroupThousands(std::to_string(value));
    return {text, 1, row, column, 0, width - static_cast<int>(text.size())};
  }
};

TEST_F(TSLPrt42Test, EveryFieldStandsAtItsGridPositionAndEighteenLinesPrint) {
  PrinterCatalogOverride pdf{std::make_unique<PdfPrinterCatalog>(dir / "out.pdf")};
  const PageGrid grid = gridOf("SLPRT#42", 0, 0, 0);
  setLines(20);
  doc.lines[0].spec = "SP EC";
  ui.then(choosePrinter());
  print();
  const std::vector<PdfWord> words = ReadPdfWords(dir / "out.pdf");
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back().page, 1);
  const double advance = Advance(words, "SP", "EC", 3);
  ASSERT_GT(advance, 3.0);
  // Totals of the eighteen printed lines: supply 1500 x (1 + 4 + ... + 324).
  std::vector<WordAt> expected = {
      {"211-86-12345", 1, 3, 46},      {Cp949("대한상사"), 1, 6, 46}, {Cp949("김대한"), 1, 6, 62},
      {Cp949("서울시중구"), 1, 9, 46}, {"===", 1, 9, 75, 0, 3},       {Cp949("명동1가"), 1, 10, 46},
      {Cp949("도매"), 1, 12, 46},      {Cp949("잡화"), 1, 12, 61},    amount(3479850, 14, 12, 74),
      amount(3163500, 14, 37, 54),     amount(316350, 13, 37, 67),
  };
  for (int k = 1; k <= 18; ++k) {
    const InvoiceLine line = Line(k);
    const int row = 16 + k;
    expected.push_back({"05", 1, row, 1});
    expected.push_back({line.day, 1, row, 4});
    expected.push_back({line.item, 1, row, 7});
    expected.push_back({k == 1 ? "SP" : line.spec, 1, row, 26});
    expected.push_back(amount(line.quantity, 10, row, 35));
    expected.push_back(amount(line.price, 7, row, 46));
    expected.push_back(amount(line.supply, 13, row, 55));
    expected.push_back(amount(line.vat, 11, row, 69));
  }
  expectWords(words, grid, expected, advance);
  for (const PdfWord& w : words) {
    EXPECT_NE(w.text, QStringLiteral("ITEM19"));
    EXPECT_NE(w.text, QStringLiteral("ITEM20"));
  }
}

TEST_F(TSLPrt42Test, ReceiptMarkStrikesTheOtherWord) {
  struct Case {
    const char* kind;
    const char* mark;
  };
  // The form reads "영수/청구" at column 75: "===" strikes the one not meant.
  const Case cases[] = {{"영수", "   ==="}, {"청구", "==="}};
  setLines(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    doc.receiptKind = Cp949(c.kind);
    ui.then(choosePreview());
    print();
    const Page page = ui.previews().back().lines.at(0);
    ASSERT_GT(page.size(), 5u);
    EXPECT_EQ(page[3], Cp949("서울시중구"));
    EXPECT_EQ(page[4], c.mark);
  }
}

TEST_F(TSLPrt42Test, EqualSecondAddressAndEmptySlotsKeepTheirRows) {
  setLines(2);
  doc.lines[1].month = "";  // a slot without a month prints an empty text
  doc.buyer.address2 = doc.buyer.address1;
  ui.then(choosePreview());
  print();
  const Page page = ui.previews().back().lines.at(0);
  // 9 buyer fields and marks, 8 fields of line 1, 17 empty slots, 2 totals, the end.
  ASSERT_EQ(page.size(), 9u + 8 + 17 + 2 + 1);
  EXPECT_EQ(page[5], " ");
  EXPECT_EQ(page[9], "05");
  for (size_t i = 17; i < 34; ++i) EXPECT_EQ(page[i], "") << i;
  // The slot's line still counts in the totals: they are the document's.
  EXPECT_EQ(page[34],
            MaskFormat(std::to_string(Line(1).supply + Line(2).supply), "99,999,999,999"));
}

TEST_F(TSLPrt42Test, TextOutputMatchesTheGoldenFile) {
  setLines(20);
  doc.lines[0].price = 1234567;  // wider than "999,999": every digit, ending at the field's end
  doc.lines[0].supply = 1234567;
  doc.lines[0].vat = 123456;
  ui.then(chooseText(dir / "out.txt"));
  print();
  expectGolden(dir / "out.txt", "slprt42.txt");
}

}  // namespace
