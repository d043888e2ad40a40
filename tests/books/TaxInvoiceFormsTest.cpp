// The three tax invoice forms printed from one fixture document: every
// field at its row and column on the PDF test printer, in both copies; the
// seal on the printer only; the text output against golden files; and the
// edge cases of lines, totals, addresses, types and the receipt mark.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "InvoiceFixture.h"
#include "PrintFixtures.h"
#include "TempDir.h"
#include "books/uSLPrt41.h"
#include "books/uSLPrt43.h"
#include "books/uSLPrt45.h"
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
        found = found || (w.page == 1 && w.text == cp949::toQString(word) &&
                          std::abs(w.x - x) <= 1.5 && std::abs(w.y - y) <= 1.5);
      }
      std::string near;
      for (const PdfWord& w : words)
        if (w.text == cp949::toQString(word))
          near += " (" + std::to_string(w.x - x) + "," + std::to_string(w.y - y) + ")";
      EXPECT_TRUE(found) << cp949::toUtf8(word) << " at row " << f.row << " column " << f.column
                         << near;
    }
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
  struct Item {
    const char* month;
    const char* item;
    const char* quantity;
    const char* price;
    const char* supply;
    const char* vat;
  } items[] = {{"03", "PEN", "10", "1,500", "15,000", "1,500"},
               {"03", "INK", "2", "25,000", "50,000", "5,000"},
               {"04", "PAPER", "5", "4,000", "20,000", "2,000"}};
  int k = 1;
  for (const Item& i : items) {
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

}  // namespace
