// The A4 transaction statement: every field at its grid position in both
// copies on the PDF printer, the seal, pages of fifteen lines with their
// marks and the whole document's totals, the trade date, the text output.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <tuple>

#include "StatementFixture.h"
#include "books/invoiceforms/uSLPrt46.h"
#include "common/xModuleText.h"

namespace {

using namespace statementfixture;

const QString kTitle = QStringLiteral("거래명세서 인쇄");

class TSLPrt46Test : public StatementTest {
 protected:
  // Runs the form on the fixture's current document and settings. The answer to the output dialog
  // must be queued with ui.then before the call.
  void print() {
    TSLPrt46 form;
    form.DataFolder = dir.path();
    form.PrintStatementA4(kTitle, customers, doc, settings);
  }
  // An amount right-aligned in a mask of `width` characters.
  static WordAt amount(int64_t value, int width, int page, int row, int column, double offset) {
    // The last value is the number of character widths to move right from the field's column:
    // "224,400" has 7 characters, so a field of 14 gives 7. The grouping commas count as
    // characters.
    const std::string text = GroupThousands(std::to_string(value));
    return {text, page, row, column, offset, width - static_cast<int>(text.size())};
  }
  // The fields of one copy of page `page` at base row r with line offset o,
  // document lines `first`..`last`.
  std::vector<WordAt> copyWords(int page, int r, double o, int first, int last) {
    // These rows and offsets hold only for the fixture's default parties, where both have a second
    // address line and the supplier a second type part; other combinations move the addresses and
    // types, as the next test shows. The totals belong to a document of 16 lines and are the same
    // on every page: 1500 x (1 + 4 + ... + 256) = 2244000, VAT 224400, together 2468400.
    std::vector<WordAt> w = {
        {std::to_string(page), page, r, 74, o},
        {"2024", page, r + 2, 4, o},
        {"05", page, r + 2, 12, o},
        {"17", page, r + 2, 19, o},
        {"1", page, r + 4, 18, o},  // 1 2 3 - 4 5 ...
        {"2", page, r + 4, 58, o},  // 2 1 1 - 8 6 ...
        {Cp949("한빛콜"), page, r + 6, 14, o},
        {Cp949("홍길동"), page, r + 6, 32, o},
        {Cp949("대한상사"), page, r + 6, 53, o},
        {Cp949("김대한"), page, r + 6, 71, o},
        {Cp949("부산시"), page, r + 7, 14, o + 0.5},
        {Cp949("서울시중구"), page, r + 7, 53, o + 0.5},
        {Cp949("해운대구"), page, r + 8, 14, o + 0.5},
        {Cp949("명동1가"), page, r + 8, 53, o + 0.5},
        {Cp949("운수"), page, r + 9, 14, o + 0.5},
        {Cp949("택시"), page, r + 9, 28, o + 0.5},
        {Cp949("도매"), page, r + 9, 53, o + 0.5},
        {Cp949("잡화"), page, r + 9, 67, o + 0.5},
        {Cp949("서비스"), page, r + 10, 14, o + 0.5},
        amount(2244000, 14, page, r + 36, 10, o - 0.2),
        amount(224400, 14, page, r + 36, 29, o - 0.2),
        amount(2468400, 14, page, r + 36, 50, o - 0.2),
        {Cp949("감사합니다"), page, r + 37, 4, o + 0.4},
    };
    for (int i = first; i <= last; ++i) {
      const int m = i - first + 1;
      const InvoiceLine line = Line(i);
      const int row = r + 12 + m;
      // Item lines lie 1.48 grid rows apart: one whole row from `row` and 0.48 from this offset.
      // In the upper copy (r = 3, o = -0.5) slot 1 is at row 16 + 0.28 and slot 15 at row 30 +
      // 7.0, which is 37 and still above the totals at 38.3.
      const double lo = o + 0.3 + 0.48 * m;
      w.push_back({line.item, page, row, 4, lo});
      w.push_back({line.spec, page, row, 26, lo});
      w.push_back(amount(line.quantity, 5, page, row, 38, lo));
      w.push_back(amount(line.price, 10, page, row, 44, lo));
      w.push_back(amount(line.supply, 14, page, row, 58, lo));
      w.push_back(amount(line.vat, 13, page, row, 70, lo));
    }
    return w;
  }
};

TEST_F(TSLPrt46Test, EveryFieldStandsAtItsGridPositionInBothCopiesOfEveryPage) {
  PrinterCatalogOverride pdf{std::make_unique<PdfPrinterCatalog>(dir / "out.pdf")};
  const PageGrid grid = gridOf("SLPRT#46", 8, 12, 9);
  setLines(16);
  ui.then(choosePrinter());
  print();
  const std::vector<PdfWord> words = ReadPdfWords(dir / "out.pdf");
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back().page, 2);
  // The spaced registration number measures the width of a character.
  const double advance = Advance(words, "1", "2", 2);
  // Right-aligned amounts are located by multiples of this width, so a wrong measurement would
  // make every one of them fail for a misleading reason.
  ASSERT_GT(advance, 3.0);
  std::vector<WordAt> expected;
  // Sixteen lines fill page 1 and leave one for page 2. The copies start at rows 3 and 49 with
  // offsets of their own, so the lower one lies 46.2 rows below the upper, not a whole number of
  // rows.
  for (auto [page, first, last] : {std::tuple{1, 1, 15}, std::tuple{2, 16, 16}}) {
    for (auto [r, o] : {std::pair{3, -0.5}, std::pair{49, -0.3}}) {
      std::vector<WordAt> copy = copyWords(page, r, o, first, last);
      expected.insert(expected.end(), copy.begin(), copy.end());
    }
  }
  expectWords(words, grid, expected, advance);
}

// Addresses and types are placed by which second parts exist. With one address line each, both
// stand on row 11. Beside a two-line party, a lone supplier address takes row 10 but a lone buyer
// address row 11. Types stand on row 13, and a second type part on the supplier's side moves the
// first parts of both parties up to row 12.
TEST_F(TSLPrt46Test, AddressesAndTypesTakeTheirRowsBySecondParts) {
  PrinterCatalogOverride pdf{std::make_unique<PdfPrinterCatalog>(dir / "out.pdf")};
  const PageGrid grid = gridOf("SLPRT#46", 8, 12, 9);
  struct Case {
    const char* name;
    const char* supplier2;
    const char* buyer2;  // "=": equal to the first line
    const char* supplierType2;
    std::vector<WordAt> expected;  // upper copy, r = 3, o = -0.5
  };
  const double o = -0.5;
  const Case cases[] = {
      {"both two lines",
       "해운대구",
       "명동1가",
       "",
       {{Cp949("부산시"), 1, 10, 14, o + 0.5},
        {Cp949("서울시중구"), 1, 10, 53, o + 0.5},
        {Cp949("해운대구"), 1, 11, 14, o + 0.5},
        {Cp949("명동1가"), 1, 11, 53, o + 0.5},
        {Cp949("운수"), 1, 13, 14, o},
        {Cp949("택시"), 1, 13, 28, o},
        {Cp949("도매"), 1, 13, 53, o},
        {Cp949("잡화"), 1, 13, 67, o}}},
      {"supplier two lines, buyer's second equal to the first",
       "해운대구",
       "=",
       "",
       {{Cp949("부산시"), 1, 10, 14, o + 0.5},
        {Cp949("해운대구"), 1, 11, 14, o + 0.5},
        {Cp949("서울시중구"), 1, 11, 53, o + 0.5}}},
      {"buyer two lines",
       "",
       "명동1가",
       "",
       {{Cp949("부산시"), 1, 10, 14, o + 0.5},
        {Cp949("서울시중구"), 1, 10, 53, o + 0.5},
        {Cp949("명동1가"), 1, 11, 53, o + 0.5}}},
      {"one line each, a second type part",
       "",
       "",
       "서비스",
       {{Cp949("부산시"), 1, 11, 14, o},
        {Cp949("서울시중구"), 1, 11, 53, o},
        {Cp949("운수"), 1, 12, 14, o + 0.5},
        {Cp949("택시"), 1, 12, 28, o + 0.5},
        {Cp949("도매"), 1, 12, 53, o + 0.5},
        {Cp949("잡화"), 1, 12, 67, o + 0.5},
        {Cp949("서비스"), 1, 13, 14, o + 0.5}}},
  };
  setLines(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's settings and document live through the whole loop, so each case sets all three
    // second parts, empty ones included; otherwise a value from the previous case would move the
    // rows.
    settings.supplier.address2 = Cp949(c.supplier2);
    doc.buyer.address2 = std::string(c.buyer2) == "=" ? doc.buyer.address1 : Cp949(c.buyer2);
    settings.supplier.type2 = Cp949(c.supplierType2);
    // Removing the previous output keeps a print that wrote nothing from being checked against the
    // last case's file.
    std::filesystem::remove(dir / "out.pdf");
    ui.then(choosePrinter());
    print();
    const std::vector<PdfWord> words = ReadPdfWords(dir / "out.pdf");
    // None of the expected fields is right-aligned, so no character width is needed and 0 will do.
    expectWords(words, grid, c.expected, 0);
    // The buyer's equal second line is not printed anywhere.
    int buyerFirst = 0;
    for (const PdfWord& w : words) buyerFirst += w.text == QStringLiteral("서울시중구");
    EXPECT_EQ(buyerFirst, 2);  // once per copy
  }
}

TEST_F(TSLPrt46Test, SealOnPrinterOnlyAtTheRepresentativesColumnFiftyPixelsUp) {
  PrinterCatalogOverride pdf{std::make_unique<PdfPrinterCatalog>(dir / "out.pdf")};
  const PageGrid grid = gridOf("SLPRT#46", 8, 12, 9);
  setLines(16);
  // pdfimages lists two heading lines, then one line per picture.
  auto pictures = [&] {
    QProcess list;
    list.start(QStringLiteral("pdfimages"),
               {QStringLiteral("-list"), QString::fromStdString((dir / "out.pdf").string())});
    EXPECT_TRUE(list.waitForFinished(60000));
    // Without the two heading lines the result is not 0: empty output still splits into one piece
    // and gives -1, so a failed listing cannot pass for a file without pictures.
    return QString::fromUtf8(list.readAllStandardOutput()).trimmed().split('\n').size() - 2;
  };
  ui.then(choosePrinter());
  print();
  EXPECT_EQ(pictures(), 0);  // no picture file, no seal
  writeSeal();
  // The first print's file has to go, or its count of 0 pictures could be read again.
  std::filesystem::remove(dir / "out.pdf");
  ui.then(choosePrinter());
  print();
  EXPECT_EQ(pictures(), 4);  // two copies on two pages

  // Page 1 at 72 dpi (a pixel is a point): the upper seal's top left corner.
  QProcess render;
  // With -singlefile the picture is named page.png, without a page number added to the name.
  render.start(
      QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
       QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
       QStringLiteral("-singlefile"), QString::fromStdString((dir / "out.pdf").string()),
       QString::fromStdString((dir / "page").string())});
  ASSERT_TRUE(render.waitForFinished(60000));
  QImage page(QString::fromStdString((dir / "page.png").string()));
  ASSERT_FALSE(page.isNull());
  int top = -1, left = page.width();
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      QColor c = page.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
        // Rows are scanned from the top, so the first red pixel fixes the top edge, and the lower
        // copy's seal cannot change it. The left edge needs the least x of all red pixels, because
        // the topmost row of the seal need not reach furthest left.
        if (top < 0) top = y;
        left = std::min(left, x);
      }
    }
  }
  // "홍길동" has 6 bytes: column 6 + 32 - 6 div 4 = 37 of row 3 + 5.
  EXPECT_NEAR(top, PixelsToPoints(grid.y(8) - 50), 1.5);
  EXPECT_NEAR(left, PixelsToPoints(grid.x(37)), 1.5);

  // The preview gets no seal and still prints.
  ui.then(choosePreview());
  print();
  EXPECT_EQ(previewPages().size(), 2u);
}

TEST_F(TSLPrt46Test, PagesOfFifteenLinesRepeatThePrintedLinesTotals) {
  struct Case {
    int lines;
    std::vector<std::string> marks;  // per page
    int linesOnLastPage;
  };
  const Case cases[] = {{15, {""}, 15},
                        {16, {"1 / 2", "2 / 2"}, 1},
                        {95, {"1 / 6", "2 / 6", "3 / 6", "4 / 6", "5 / 6", "6 / 6"}, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    setLines(c.lines);
    // The totals are those of the lines printed (the first ninety).
    int64_t supply = 0, vat = 0;
    for (size_t i = 0; i < doc.lines.size() && i < size_t(TSLPrt46::LineSlots); ++i)
      supply += doc.lines[i].supply, vat += doc.lines[i].vat;
    ui.then(choosePreview());
    print();
    const std::vector<Page> pages = ui.previews().back().lines;
    ASSERT_EQ(pages.size(), c.marks.size());
    for (size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE(p + 1);
      const Page& page = pages[p];
      ASSERT_EQ(page.size() % 2, 0u);
      // The texts of a page are recorded in printing order, the whole upper copy before the lower
      // one, so the first half is the upper copy.
      const Page upper(page.begin(), page.begin() + page.size() / 2);
      EXPECT_EQ(Page(page.begin() + page.size() / 2, page.end()), upper);  // two equal copies
      EXPECT_EQ(upper.front(), c.marks[p]);
      // Each copy ends with supply, VAT, their sum and the remark, on every page and not just the
      // last.
      const Page tail(upper.end() - 4, upper.end());
      EXPECT_EQ(tail, (Page{MaskFormat(std::to_string(supply), "99,999,999,999"),
                            MaskFormat(std::to_string(vat), "99,999,999,999"),
                            MaskFormat(std::to_string(supply + vat), "99,999,999,999"),
                            Cp949("감사합니다")}));
      int items = 0;
      for (const std::string& text : upper) items += text.rfind("ITEM", 0) == 0;
      EXPECT_EQ(items, p + 1 == pages.size() ? c.linesOnLastPage : 15);
    }
  }
}

// With the trade date on, month, day, item and specification become one text, and the item's
// trailing blank is dropped: "05.02 ITEM1 S1". With it off, item and specification are separate
// texts and the item keeps its blank.
TEST_F(TSLPrt46Test, TradeDateJoinsDateItemAndSpecificationInOneText) {
  setLines(2);
  doc.lines[1].item = "  ";  // a line without an item name is left out
  for (bool tradeDate : {true, false}) {
    SCOPED_TRACE(tradeDate);
    settings.tradeDate = tradeDate;
    doc.lines[0].item = "ITEM1 ";
    ui.then(choosePreview());
    print();
    const Page page = ui.previews().back().lines.at(0);
    const Page upper(page.begin(), page.begin() + page.size() / 2);
    const auto at =
        std::find(upper.begin(), upper.end(), std::string(tradeDate ? "05.02 ITEM1 S1" : "ITEM1 "));
    ASSERT_NE(at, upper.end());
    if (!tradeDate) {
      EXPECT_EQ(*(at + 1), "S1");
    }
    EXPECT_EQ(*(at + (tradeDate ? 1 : 2)), "    1");       // the quantity follows
    EXPECT_EQ(upper.end() - at, (tradeDate ? 5 : 6) + 4);  // then line 1's amounts and the totals
  }
}

// The form returns before it asks for an output, so the queued answer stays unused.
TEST_F(TSLPrt46Test, DocumentWithoutLinesPrintsNothing) {
  ui.then(choosePreview());
  print();
  EXPECT_EQ(ui.dialogsShown(), 0);
}

TEST_F(TSLPrt46Test, TextOutputMatchesTheGoldenFile) {
  setLines(16);
  // "12,345" needs six places in a field of five. Supply and VAT are worked out again from the new
  // quantity, so the line agrees with itself, and the document's totals grow with it.
  doc.lines[2].quantity = 12345;  // wider than "9,999": every digit, ending at the field's end
  doc.lines[2].supply = doc.lines[2].price * 12345;
  doc.lines[2].vat = doc.lines[2].supply / 10;
  ui.then(chooseText(dir / "out.txt"));
  print();
  expectGolden(dir / "out.txt", "slprt46.txt");
}

}  // namespace
