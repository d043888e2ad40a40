// The three tax invoice forms printed from one fixture document: every
// field at its row and column on the PDF test printer, in both copies; the
// seal on the printer only; the text output against golden files; and the
// edge cases of lines, totals, addresses, types and the receipt mark.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>

#include "InvoiceFixture.h"
#include "PrintFixtures.h"
#include "TempDir.h"
#include "books/invoiceforms/uSLPrt41.h"
#include "books/invoiceforms/uSLPrt43.h"
#include "books/invoiceforms/uSLPrt45.h"
#include "print/PageGrid.h"
#include "print/xPrtOn.h"

namespace {

using namespace invoicefixture;

// One printed field: its text, where the engine places it (row and column
// of the form's grid) and the device pixels it is moved by.
struct Field {
  std::string text;
  int row;
  int column;
  int dy = 0;
  int dx = 0;
};

// The A4 sheet's offsets are fractions of a line and of a character, which
// the engine turns into pixels by truncation.
struct Scale {
  PageGrid grid;
  int dy(double lines) const {
    return static_cast<int>(std::trunc(grid.pageHeight * lines / grid.maxLines));
  }
  int dx(double columns) const {
    return static_cast<int>(std::trunc(grid.pageWidth * columns / grid.maxChars));
  }
};

constexpr int kFontPoints = 8;  // the printer font of every form's settings

class TaxInvoiceFormsTest : public PrintTest {
 protected:
  void SetUp() override {
    for (const char* form : {"SLPRT#41", "SLPRT#43", "SLPRT#45"})
      ASSERT_TRUE(ini.writeInteger(form, "FONTSIZE", kFontPoints));
    openInvoiceTables(dir.path(), customers, itemLines);
    InvoiceParty other = sampleBuyer();
    other.company = "OTHER";
    addCustomer(customers, "1", other);
    addCustomer(customers, "2", sampleBuyer());  // the current row
    doc.number = "A123456";
    doc.writtenDate = "2024.03.20";
    doc.receiptKind = Cp949("영수");
    doc.buyer = sampleBuyer();
    doc.lines = {sampleLine("03", "PEN", 1500, 10), sampleLine("03", "INK", 25000, 2),
                 sampleLine("04", "PAPER", 4000, 5)};
    settings = sampleSettings();
  }

  // The grid the engine lays over the PDF printer's page for a form.
  PageGrid gridOf(const char* formId, int lpi, int cpi) {
    TxPrtOn sink(dir.path());
    sink.Lpi = lpi;
    sink.Cpi = cpi;
    ui.then(choosePrinter());
    sink.ShowSetup(formId);
    return {sink.TopMargin, sink.LeftMargin, sink.MaxLines,
            sink.MaxChars,  sink.PageHeight, sink.PageWidth};
  }

  void putSeal() {
    std::filesystem::create_directories(dir / "IMAGE");
    QImage seal(40, 40, QImage::Format_RGB32);
    seal.fill(Qt::black);
    ASSERT_TRUE(seal.save(QString::fromStdString((dir / "IMAGE/SYSTEM01.JPG").string()), "JPG"));
  }

  void print45() {
    TSLPrt45 form;
    form.DataFolder = dir.path();
    form.PrintTaxInvoiceA4(QStringLiteral("세금계산서 인쇄"), customers, doc, settings);
  }
  void print43() {
    TSLPrt43 form;
    form.DataFolder = dir.path();
    form.PrintTaxInvoicePlainA4(QStringLiteral("세금계산서 인쇄"), customers, doc, settings);
  }
  void print41() {
    TSLPrt41 form;
    form.DataFolder = dir.path();
    form.PrintTaxInvoiceContinuous(QStringLiteral("세금계산서 인쇄"), customers, doc, settings);
  }

  // Every field's first word stands at its place on page 1, within 1.5 pt.
  void expectFields(const PageGrid& grid, const std::vector<Field>& fields) {
    const std::vector<PdfWord> words = ReadPdfWords(dir / "out.pdf");
    for (const Field& f : fields) {
      const size_t lead = f.text.find_first_not_of(' ');
      ASSERT_NE(lead, std::string::npos) << f.text;
      const std::string word = f.text.substr(lead, f.text.find(' ', lead) - lead);
      // Leading blanks advance by the font's half-width, not by the grid.
      const double x = PixelsToPoints(grid.x(f.column) + f.dx) + lead * kFontPoints / 2.0;
      const double y = PixelsToPoints(grid.y(f.row) + f.dy);
      bool found = false;
      for (const PdfWord& w : words) {
        // A field printed right after another may share its word ("03.15").
        found = found || (w.page == 1 && w.text.startsWith(cp949::toQString(word)) &&
                          std::abs(w.x - x) <= 1.5 && std::abs(w.y - y) <= 1.5);
      }
      std::string near;
      for (const PdfWord& w : words)
        if (w.text.startsWith(cp949::toQString(word)))
          near += " (" + std::to_string(w.x - x) + "," + std::to_string(w.y - y) + ")";
      EXPECT_TRUE(found) << cp949::toUtf8(word) << " at row " << f.row << " column " << f.column
                         << near;
    }
  }

  // Words of page 1 starting within 1.5 pt of a grid place.
  int wordsAt(const PageGrid& grid, int row, int column, int dy = 0, int dx = 0) {
    int n = 0;
    for (const PdfWord& w : ReadPdfWords(dir / "out.pdf")) {
      n += w.page == 1 && std::abs(w.x - PixelsToPoints(grid.x(column) + dx)) <= 1.5 &&
           std::abs(w.y - PixelsToPoints(grid.y(row) + dy)) <= 1.5;
    }
    return n;
  }

  int imagesIn(const std::filesystem::path& pdf) {
    QProcess list;
    list.start(QStringLiteral("pdfimages"),
               {QStringLiteral("-list"), QString::fromStdString(pdf.string())});
    EXPECT_TRUE(list.waitForFinished(60000));
    // Two heading lines, then one line per picture.
    return static_cast<int>(
               QString::fromUtf8(list.readAllStandardOutput()).trimmed().split('\n').size()) -
           2;
  }

  void expectGolden(const std::string& name) {
    const std::string text = readFile(dir / "out.txt");
    const std::filesystem::path golden = std::filesystem::path(BOOKS_GOLDEN_DIR) / name;
    if (std::getenv("PELMOR_UPDATE_GOLDEN")) writeFile(golden, text);
    EXPECT_EQ(text, readFile(golden)) << name;
  }

  // The preview's lines of page 1 after `print`.
  std::vector<std::string> previewOf(const std::function<void()>& print) {
    ui.then(choosePreview());
    print();
    const auto& shown = ui.previews();
    if (shown.empty() || shown.back().lines.empty()) return {};
    return shown.back().lines.front();
  }

  xb::Table customers;
  xb::Table itemLines;
  InvoiceDocument doc;
  InvoiceSettings settings;
  PrinterCatalogOverride pdf{std::make_unique<PdfPrinterCatalog>(dir / "out.pdf")};
};

// The fixture's item lines as a form prints them (amounts in their masks).
struct ItemRow {
  const char* month;
  const char* item;
  const char* quantity;
  const char* price;
  const char* supply;
  const char* vat;
  int down = 0;  // device pixels, on the plain A4 layout
};

// ---- The A4 sheet ---------------------------------------------------------------------------

// The fields of one copy of the A4 sheet at base row r with the copy's
// offsets, for the fixture document (no second type parts, one supplier
// address line, two buyer address lines).
std::vector<Field> sheetCopy(const Scale& s, int r, double lines, double columns) {
  auto at = [&](std::string text, int row, int column, double l = 0, double c = 0) {
    return Field{std::move(text), row, column, s.dy(l + lines), s.dx(c + columns)};
  };
  std::vector<Field> f = {
      at("A123456", r, 68, 0.2),
      at("1", r + 2, 18, -0.2),  // spaced: "1 2 3 - ..."
      at("9", r + 2, 54, -0.2),
      at(Cp949("대한콜택시"), r + 4, 15),
      at(Cp949("김철수"), r + 4, 35),
      at(Cp949("한빛상사"), r + 4, 51),
      at(Cp949("이영희"), r + 4, 74),
      at(Cp949("서울시"), r + 6, 15),
      at(Cp949("부산시"), r + 6, 51, -0.3),
      at(Cp949("우동"), r + 6, 51, 0.5),
      at(Cp949("운수업"), r + 8, 15),
      at(Cp949("택시"), r + 8, 31),
      at(Cp949("도소매"), r + 8, 51),
      at(Cp949("문구"), r + 8, 67),
      at("2024", r + 12, 8, 0, 0.7),
      at("03", r + 12, 13, 0, 0.4),
      at("20", r + 12, 17, 0, 0.4),
      at("5", r + 12, 22),  // supply 85000: five leading blanks
      at("8", r + 12, 25 + 2 * 5),
      at("5", r + 12, 25 + 2 * 6),
      at("0", r + 12, 25 + 2 * 9),
      at("8", r + 12, 45 + 2 * 5),  // VAT 8500
      at("0", r + 12, 45 + 2 * 8),
      at("        93,500", r + 24, 9, 0.2),
      at(Cp949("영수"), r + 24, 77, -0.3),
      at(Cp949("감사합니다"), r + 27, 9),
  };
  const ItemRow items[] = {{"03", "PEN", "10", "1,500", "15,000", "1,500"},
                           {"03", "INK", "2", "25,000", "50,000", "5,000"},
                           {"04", "PAPER", "5", "4,000", "20,000", "2,000"}};
  int k = 1;
  for (const ItemRow& i : items) {
    const int row = r + 13 + 2 * k++;
    f.push_back(at(i.month, row, 8, 0, 0.7));
    f.push_back(at("15", row, 11, 0, 0.3));
    f.push_back(at(i.item, row, 14));
    f.push_back(at("EA", row, 26));
    // Right-aligned in masks of 7, 10, 14 and 13 characters.
    auto right = [&](const char* text, int column, int width) {
      return at(std::string(width - std::string(text).size(), ' ') + text, row, column);
    };
    f.push_back(right(i.quantity, 40, 7));
    f.push_back(right(i.price, 47, 10));
    f.push_back(right(i.supply, 56, 14));
    f.push_back(right(i.vat, 68, 13));
  }
  return f;
}

TEST_F(TaxInvoiceFormsTest, A4SheetPrintsEveryFieldInBothCopiesWithTheSeal) {
  putSeal();
  Scale s{gridOf("SLPRT#45", 6, 12)};
  ui.then(choosePrinter());
  print45();
  std::vector<Field> fields = sheetCopy(s, 3, 0.3, 0.0);
  std::vector<Field> lower = sheetCopy(s, 36, 0.2, 0.4);
  fields.insert(fields.end(), lower.begin(), lower.end());
  expectFields(s.grid, fields);
  EXPECT_EQ(imagesIn(dir / "out.pdf"), 2);  // one seal a copy
}

TEST_F(TaxInvoiceFormsTest, A4SheetTextOutputHasNoSeal) {
  putSeal();
  ui.then(chooseText(dir / "out.txt"));
  print45();
  expectGolden("slprt45.txt");
}

// ---- The plain A4 layout ----------------------------------------------------------------------

std::vector<Field> plainCopy(int r) {
  std::vector<Field> f = {
      {"A", r, 72, 30},
      {"1", r, 75, 30},
      {"3", r, 82, 30, 20},
      {"4", r, 86, 30},
      {"5", r, 90, 30},
      {"6", r, 93, 30, 20},
      {"1", r + 2, 22},
      {"9", r + 2, 66},
      {Cp949("대한콜택시"), r + 4, 18},
      {Cp949("한빛상사"), r + 4, 62},
      {Cp949("김철수"), r + 4, 39},
      {Cp949("이영희"), r + 4, 83},
      {Cp949("서울시"), r + 6, 18},
      {Cp949("부산시"), r + 5, 62, 50},
      {Cp949("우동"), r + 6, 62, 50},
      {Cp949("운수업"), r + 8, 18},
      {Cp949("택시"), r + 8, 35},
      {Cp949("도소매"), r + 8, 62},
      {Cp949("문구"), r + 8, 79},
      {"2024.03.20", r + 12, 6},
      {"6", r + 12, 17, 0, 40},  // "85000" in 11 places
      {"8", r + 12, 37, 0, -10},
      {"5", r + 12, 39, 0, 4},
      {"0", r + 12, 42, 0, -10},
      {"0", r + 12, 46, 0, 10},
      {"8", r + 12, 65, 0, 10},  // "8500" in 10 places
      {"5", r + 12, 68},
      {"0", r + 12, 72, 0, 30},
      {Cp949("영수"), r + 23, 87},
      {"        93,500", r + 23, 5, 40},
  };
  const ItemRow items[] = {
      {"03", "PEN", "10", "     1,500", "        15,000", "        1,500", 20},
      {"03", "INK", "2", "    25,000", "        50,000", "        5,000", 0},
      {"04", "PAPER", "5", "     4,000", "        20,000", "        2,000", -20}};
  int k = 1;
  for (const ItemRow& i : items) {
    const int row = r + 13 + 2 * k++;
    f.push_back({i.month, row, 6, i.down});
    f.push_back({i.item, row, 12, i.down});
    f.push_back({"EA", row, 33, i.down});
    f.push_back({i.quantity, row, 44, i.down});
    f.push_back({i.price, row, 48, i.down});
    f.push_back({i.supply, row, 59, i.down});
    f.push_back({i.vat, row, 74, i.down});
  }
  return f;
}

TEST_F(TaxInvoiceFormsTest, PlainA4PrintsEveryFieldInBothCopiesWithoutSeal) {
  putSeal();
  PageGrid grid = gridOf("SLPRT#43", 6, 15);
  ui.then(choosePrinter());
  print43();
  std::vector<Field> fields = plainCopy(2);
  std::vector<Field> lower = plainCopy(2 + 23 + 8);
  fields.insert(fields.end(), lower.begin(), lower.end());
  expectFields(grid, fields);
  EXPECT_EQ(imagesIn(dir / "out.pdf"), 0);
}

TEST_F(TaxInvoiceFormsTest, PlainA4TextOutput) {
  ui.then(chooseText(dir / "out.txt"));
  print43();
  expectGolden("slprt43.txt");
}

TEST_F(TaxInvoiceFormsTest, PlainA4ShortNumbersLeaveCellsEmptyAndLongNamesTakeTwoRows) {
  doc.number = "12345";
  settings.supplier.company = Cp949("가나다라마바사아");  // 16 bytes
  doc.buyer.company = "A" + Cp949("가나다라마바사");      // the 14th byte starts a syllable
  PageGrid grid = gridOf("SLPRT#43", 6, 15);
  ui.then(choosePrinter());
  print43();
  const int r = 2;
  expectFields(grid, {{"1", r, 72, 30},
                      {"2", r, 75, 30},
                      {"4", r, 82, 30, 20},
                      {"5", r, 86, 30},
                      {Cp949("가나다라마바사"), r + 3, 18, 50},
                      {Cp949("아"), r + 4, 18, 40},
                      {"A" + Cp949("가나다라마바"), r + 3, 62, 50},
                      {Cp949("사"), r + 4, 62, 40}});
  EXPECT_EQ(wordsAt(grid, r, 90, 30), 0);
  EXPECT_EQ(wordsAt(grid, r, 93, 30, 20), 0);
}

// ---- The continuous form ------------------------------------------------------------------------

TEST_F(TaxInvoiceFormsTest, ContinuousFormPrintsEveryFieldAndKeepsWidePricesWhole) {
  PageGrid grid = gridOf("SLPRT#41", 0, 0);
  ui.then(choosePrinter());
  print41();
  std::vector<Field> fields = {
      {"987-65-43210", 3, 46},
      {Cp949("한빛상사"), 6, 45},
      {Cp949("이영희"), 6, 67},
      {Cp949("부산시"), 8, 45},
      {Cp949("우동"), 9, 45},
      {Cp949("도소매"), 12, 46},
      {Cp949("문구"), 12, 63},
      {"2024", 16, 2},
      {"03", 16, 8},
      {"20", 16, 12},
      {"85000", 16, 16},
      {"8500", 16, 25},
      {"        93,500", 34, 1},
      {"   ===", 35, 54},
  };
  struct Item {
    const char* item;
    const char* quantity;
    const char* price;
    int priceColumn;
    const char* supply;
    const char* vat;
  } items[] = {{"PEN", "        10", "1500", 34, "       15,000", "      1,500"},
               // 25000 in the mask "9999": all five digits, ending where the field ends
               {"INK", "         2", "25000", 33, "       50,000", "      5,000"},
               {"PAPER", "         5", "4000", 34, "       20,000", "      2,000"}};
  int row = 22;
  for (const Item& i : items) {
    fields.push_back({"03", row, 1});  // month; the day follows in the next column
    fields.push_back({i.item, row, 5});
    fields.push_back({"EA", row, 18});
    fields.push_back({i.quantity, row, 21});
    fields.push_back({i.price, row, i.priceColumn});
    fields.push_back({i.supply, row, 36});
    fields.push_back({i.vat, row, 48});
    row += 2;
  }
  fields[fields.size() - 7].text = "04";
  expectFields(grid, fields);
}

TEST_F(TaxInvoiceFormsTest, ContinuousFormTextOutput) {
  ui.then(chooseText(dir / "out.txt"));
  print41();
  expectGolden("slprt41.txt");
}

TEST_F(TaxInvoiceFormsTest, ContinuousFormStrikesTheKindThatDoesNotApply) {
  struct Case {
    const char* kind;
    int column;  // where "===" starts
  } cases[] = {{"청구", 54}, {"영수", 57}};
  // A font whose half-width characters are exactly one column wide, as the
  // office sets it for the pre-printed form.
  ASSERT_TRUE(ini.writeInteger("SLPRT#41", "CPI", 12));
  ASSERT_TRUE(ini.writeInteger("SLPRT#41", "FONTSIZE", 12));
  PageGrid grid = gridOf("SLPRT#41", 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    doc.receiptKind = Cp949(c.kind);
    ui.then(choosePrinter());
    print41();
    expectFields(grid, {{"===", 35, c.column}});
  }
}

// ---- Edge cases of the A4 sheet
// ------------------------------------------------------------------

TEST_F(TaxInvoiceFormsTest, EveryFormPrintsAndTotalsOnlyTheFirstFourLines) {
  doc.lines.clear();
  for (int k = 1; k <= 6; ++k)
    doc.lines.push_back(sampleLine("05", "L" + std::to_string(k), 1000, k));
  // First four: supply 10,000 and VAT 1,000; all six would give 23,100.
  const std::vector<std::function<void()>> forms = {[this] { print45(); }, [this] { print43(); },
                                                    [this] { print41(); }};
  for (size_t f = 0; f < forms.size(); ++f) {
    SCOPED_TRACE(f);
    std::vector<std::string> lines = previewOf(forms[f]);
    auto has = [&](const std::string& text) {
      for (const std::string& l : lines)
        if (l.find_first_not_of(' ') != std::string::npos &&
            l.substr(l.find_first_not_of(' ')) == text)
          return true;
      return false;
    };
    EXPECT_TRUE(has("L4"));
    EXPECT_FALSE(has("L5"));
    EXPECT_FALSE(has("L6"));
    EXPECT_TRUE(has("11,000"));
    EXPECT_FALSE(has("23,100"));
  }
}

TEST_F(TaxInvoiceFormsTest, ASevenDigitSupplyFillsTheLastSevenCells) {
  doc.lines = {sampleLine("03", "BIG", 1234567, 1)};
  Scale s{gridOf("SLPRT#45", 6, 12)};
  ui.then(choosePrinter());
  print45();
  for (const auto& copy : {std::tuple{3, 0.3, 0.0}, std::tuple{36, 0.2, 0.4}}) {
    const auto [r, lines, columns] = copy;
    std::vector<Field> fields = {{"3", r + 12, 22, s.dy(lines), s.dx(columns)}};
    for (int d = 1; d <= 7; ++d)
      fields.push_back({std::to_string(d), r + 12, 25 + 2 * (2 + d), s.dy(lines), s.dx(columns)});
    expectFields(s.grid, fields);
    EXPECT_EQ(wordsAt(s.grid, r + 12, 25 + 2 * 2, s.dy(lines), s.dx(columns)), 0);
  }
}

TEST_F(TaxInvoiceFormsTest, ZeroHidingLeavesOutTheAmountsOfAZeroQuantityLine) {
  doc.lines[1].quantity = 0;
  doc.lines[1].supply = 0;
  doc.lines[1].vat = 0;
  std::vector<std::string> shown = previewOf([this] { print45(); });
  settings.zeroHide = true;
  std::vector<std::string> hidden = previewOf([this] { print45(); });
  // The zero line keeps its date, item and size; its four amounts go, in both copies.
  ASSERT_EQ(shown.size(), hidden.size() + 8);
  EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "INK"), 2);
  EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "      0"), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "      0"), 2);

  // A zero document hides the blank count, the 19 cells, the total and the kind.
  for (InvoiceLine& l : doc.lines) l.quantity = l.supply = l.vat = 0;
  std::vector<std::string> zero = previewOf([this] { print45(); });
  EXPECT_EQ(hidden.size() - zero.size(), 2u * (1 + 19 + 2 + 2 * 4));
}

TEST_F(TaxInvoiceFormsTest, EqualAddressLinesPrintOnceAndSecondTypePartsMoveTheFirstsUp) {
  doc.buyer.address2 = doc.buyer.address1;
  doc.buyer.type2 = Cp949("제조");  // only the buyer's second type part
  Scale s{gridOf("SLPRT#45", 6, 12)};
  ui.then(choosePrinter());
  print45();
  const int r = 3;
  const int dy = s.dy(0.3);
  expectFields(s.grid, {{Cp949("부산시"), r + 6, 51, dy},
                        {Cp949("운수업"), r + 7, 15, dy},
                        {Cp949("택시"), r + 7, 31, dy},
                        {Cp949("도소매"), r + 7, 51, dy},
                        {Cp949("문구"), r + 7, 67, dy},
                        {Cp949("제조"), r + 8, 51, dy}});
  EXPECT_EQ(wordsAt(s.grid, r + 6, 51, dy + s.dy(0.5)), 0);  // no second address line
  EXPECT_EQ(wordsAt(s.grid, r + 8, 15, dy), 0);              // the supplier's blank part
}

TEST_F(TaxInvoiceFormsTest, TheSealStandsByTheRepresentativesLength) {
  putSeal();
  struct Case {
    const char* representative;
    int column;  // len + 35 - len div 4
  } cases[] = {{"김철수", 40}, {"남궁민수", 41}};
  PageGrid grid = gridOf("SLPRT#45", 6, 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.representative);
    settings.supplier.representative = Cp949(c.representative);
    ui.then(choosePrinter());
    print45();
    // Rendered at 60 dpi, a tenth of the printer's pixels: the red square's corner.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {"-r", "60", "-f", "1", "-l", "1", "-png", "-singlefile",
                  QString::fromStdString((dir / "out.pdf").string()),
                  QString::fromStdString((dir / "page").string())});
    ASSERT_TRUE(render.waitForFinished(60000));
    QImage page(QString::fromStdString((dir / "page.png").string()));
    ASSERT_FALSE(page.isNull());
    int left = page.width(), top = page.height();
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        QColor p = page.pixelColor(x, y);
        if (p.red() > 200 && p.green() < 80 && p.blue() < 80) {
          left = std::min(left, x);
          top = std::min(top, y);
        }
      }
    }
    EXPECT_NEAR(left, grid.x(c.column) / 10.0, 1.5);
    EXPECT_NEAR(top, (grid.y(3 + 4) - 50) / 10.0, 1.5);
  }
}

}  // namespace
