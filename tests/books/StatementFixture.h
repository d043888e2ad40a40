// One invoice customer and one document of generated item lines in a data
// folder of its own, printed by the statement forms, with the helpers that
// read the output back: preview pages, golden text files, PDF words at their
// grid positions.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "InvoiceFixture.h"
#include "PrintFixtures.h"
#include "books/invoiceforms/InvoiceDocument.h"
#include "books/invoices/InvoiceSettings.h"
#include "platform/CodePage.h"
#include "print/xPrtOn.h"

namespace statementfixture {

using Page = std::vector<std::string>;

// Item line i (from 1): day i, "ITEM<i>", "S<i>", quantity i, price 1500 i.
inline InvoiceLine Line(int i) {
  InvoiceLine line;
  line.year = "2024";
  line.month = "05";
  line.day = (i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1);
  line.item = "ITEM" + std::to_string(i);
  line.spec = "S" + std::to_string(i);
  line.quantity = i;
  line.price = 1500 * i;
  line.supply = line.price * line.quantity;
  line.rate = 10;
  line.vat = line.supply / 10;
  return line;
}

// A word expected on a page: its text begins the field printed at (row,
// column), moved down by a fraction of a line; `before` characters of the
// field's text precede the word (an amount's leading blanks).
struct WordAt {
  std::string text;  // CP949
  int page;
  int row;
  int column;
  double lineOffset = 0;
  int before = 0;
};

class StatementTest : public PrintTest {
 protected:
  xb::Table customers;
  xb::Table itemLines;
  InvoiceDocument doc;
  InvoiceSettings settings;

  void SetUp() override {
    doc.number = "A1";
    doc.writtenDate = "2024.05.17";
    doc.receiptKind = Cp949("영수");
    InvoiceParty& b = doc.buyer;
    b.registration = "211-86-12345";
    b.company = Cp949("대한상사");
    b.representative = Cp949("김대한");
    b.address1 = Cp949("서울시중구");
    b.address2 = Cp949("명동1가");
    b.type1 = Cp949("도매");
    b.kind1 = Cp949("잡화");
    InvoiceParty& s = settings.supplier;
    s.registration = "123-45-67890";
    s.company = Cp949("한빛콜");
    s.representative = Cp949("홍길동");
    s.address1 = Cp949("부산시");
    s.address2 = Cp949("해운대구");
    s.type1 = Cp949("운수");
    s.type2 = Cp949("서비스");
    s.kind1 = Cp949("택시");
    settings.statementFooterOn = true;
    settings.statementFooter = Cp949("감사합니다");
    invoicefixture::openInvoiceTables(dir.path(), customers, itemLines);
    invoicefixture::addCustomer(customers, "1", doc.buyer);
  }

  void setLines(int count) {
    doc.lines.clear();
    for (int i = 1; i <= count; ++i) doc.lines.push_back(Line(i));
  }

  // The pages of the one preview shown.
  std::vector<Page> previewPages() {
    EXPECT_EQ(ui.previews().size(), 1u);
    return ui.previews().empty() ? std::vector<Page>{} : ui.previews()[0].lines;
  }

  // The text file output against golden/<name>.
  void expectGolden(const std::filesystem::path& text, const std::string& name) {
    const std::filesystem::path golden = std::filesystem::path(BOOKS_GOLDEN_DIR) / name;
    if (std::getenv("PELMOR_UPDATE_GOLDEN")) writeFile(golden, readFile(text));
    EXPECT_EQ(readFile(text), readFile(golden)) << name;
  }

  void writeSeal() {
    std::filesystem::create_directories(dir / "IMAGE");
    QImage seal(40, 40, QImage::Format_RGB32);
    seal.fill(Qt::black);
    ASSERT_TRUE(seal.save(QString::fromStdString((dir / "IMAGE/SYSTEM01.JPG").string()), "JPG"));
  }

  // The grid the print dialog of `formId` gives at the pitch a form fixes.
  PageGrid gridOf(const char* formId, int lpi, int cpi, int fontSize) {
    TxPrtOn probe(dir.path());
    probe.Lpi = lpi;
    probe.Cpi = cpi;
    probe.FontSize = fontSize;
    ui.then(choosePrinter());
    probe.ShowSetup(formId);
    pageHeight = probe.PageHeight;
    maxLines = probe.MaxLines;
    return PageGrid{probe.TopMargin, probe.LeftMargin, probe.MaxLines,
                    probe.MaxChars,  probe.PageHeight, probe.PageWidth};
  }

  // Expects each word at its place within 1.5 pt; `advance` is the width of
  // one character in points.
  void expectWords(const std::vector<PdfWord>& words, const PageGrid& grid,
                   const std::vector<WordAt>& expected, double advance) {
    for (const WordAt& e : expected) {
      const QString text = QString::fromStdString(cp949::toUtf8(e.text));
      const double x = PixelsToPoints(grid.x(e.column)) + e.before * advance;
      const double y = PixelsToPoints(
          grid.y(e.row) + static_cast<int>(std::trunc(pageHeight * e.lineOffset / maxLines)));
      bool found = false;
      for (const PdfWord& w : words) {
        found = found || (w.page == e.page && w.text == text && std::abs(w.x - x) <= 1.5 &&
                          std::abs(w.y - y) <= 1.5);
      }
      EXPECT_TRUE(found) << text.toStdString() << " page " << e.page << " row " << e.row
                         << " column " << e.column << " offset " << e.lineOffset;
    }
  }

  // The width of one character in points, from two neighbouring words of
  // one printed text that begin `columns` characters apart.
  static double Advance(const std::vector<PdfWord>& words, const QString& first,
                        const QString& second, int columns) {
    for (size_t i = 0; i + 1 < words.size(); ++i) {
      if (words[i].text == first && words[i + 1].text == second)
        return (words[i + 1].x - words[i].x) / columns;
    }
    return 0;
  }

  int pageHeight = 0;
  int maxLines = 1;
};

}  // namespace statementfixture
