// The A4 transaction statement: pages of fifteen lines, each printed twice.
#include "books/invoiceforms/uSLPrt46.h"

#include <algorithm>

#include "books/invoiceforms/InvoiceFormReport.h"
#include "books/invoiceforms/InvoiceFormText.h"
#include "books/invoiceforms/InvoiceParties.h"
#include "common/xModuleText.h"
#include "print/xPrtOn.h"

namespace {

// Prints a transaction statement of up to six pages, each holding two copies of the same fifteen
// lines. The entry method counts the pages, then the form driver's callback builds one
// StatementSheet and calls printPage for each page, with a page break between them. The sheet sums
// its totals once on construction and repeats them on every copy. Rows count from the copy's base,
// `o` is the copy's fraction of a line, and CurrentLine leads from the upper copy to the lower
// one, so the order of the copies matters.
constexpr int kMaxPages = TSLPrt46::LineSlots / TSLPrt46::LinesPerPage;
constexpr const char* kTotalMask = "99,999,999,999";

// Rounds up, then caps: 16 lines give 30 / 15 = 2 pages, 91 give 7 cut to 6, and none give 14 / 15
// = 0.
int PageCount(size_t lines) {
  return std::min<int>(
      kMaxPages, static_cast<int>((lines + TSLPrt46::LinesPerPage - 1) / TSLPrt46::LinesPerPage));
}

// Prints the pages of one document; every field of a copy is moved down by
// the copy's fraction of a line besides its own.
class StatementSheet {
 public:
  StatementSheet(TxPrtOn& out, const InvoiceDocument& doc, const InvoiceSettings& settings)
      : out_(out), doc_(doc), settings_(settings), v_(doc, settings) {
    const size_t printed = std::min(doc.lines.size(), size_t(TSLPrt46::LineSlots));
    for (size_t i = 0; i < printed; ++i) {
      supply_ += doc.lines[i].supply;
      vat_ += doc.lines[i].vat;
    }
  }

  void printPage(int page, int pageCount) {
    const std::string mark =
        pageCount > 1 ? std::to_string(page) + " / " + std::to_string(pageCount) : "";
    // printCopy leaves CurrentLine 36 rows below its base, so the lower copy starts 46 rows below
    // the upper one: rows 3 and 49 from CurrentLine 0.
    printCopy(out_.CurrentLine + 3, -0.5, page, mark);
    printCopy(out_.CurrentLine + 10, -0.3, page, mark);
  }

 private:
  void at(int row, int column, std::string_view text, double lineOffset) {
    out_.PrintScaled(row, column, text, lineOffset, 0);
  }
  void amount(int row, int column, int64_t value, std::string_view mask, double lineOffset) {
    MaskedAmount masked = AmountInMask(value, mask);
    at(row, column - masked.columnsBefore, masked.text, lineOffset);
  }

  void printCopy(int r, double o, int page, const std::string& mark) {
    const InvoiceParty& s = v_.supplier;
    const InvoiceParty& b = v_.buyer;
    at(r, 74, mark, o);
    at(r + 2, 4, SubStr(doc_.writtenDate, 1, 4), o);
    at(r + 2, 12, SubStr(doc_.writtenDate, 6, 2), o);
    at(r + 2, 19, SubStr(doc_.writtenDate, 9, 2), o);
    at(r + 4, 18, v_.supplierRegistration, o);
    at(r + 4, 58, v_.buyerRegistration, o);
    at(r + 6, 14, s.company, o);
    at(r + 6, 32, s.representative, o);
    at(r + 6, 53, b.company, o);
    at(r + 6, 71, b.representative, o);
    // The seal stands on the representative's name, 50 pixels up (dy comes
    // first); the engine draws it on printer output only, when the picture exists.
    const int len = static_cast<int>(s.representative.size());
    out_.PrintStamp(r + 5, len + 32 - len / 4, -50, 0);
    printAddresses(r, o);
    printTypesAndKinds(r, o);
    for (int m = 1; m <= TSLPrt46::LinesPerPage; ++m) {
      const size_t index = static_cast<size_t>((page - 1) * TSLPrt46::LinesPerPage + m - 1);
      // Row and offset both grow with m, so the lines stand 1.48 rows apart; the fifteenth lies
      // 7.5 rows below r + 27 before `o` is added.
      if (index < doc_.lines.size() && !IsBlankText(doc_.lines[index].item))
        printItem(r + 12 + m, doc_.lines[index], o + 0.3 + 0.48 * m);
    }
    amount(r + 36, 10, supply_, kTotalMask, o - 0.2);
    amount(r + 36, 29, vat_, kTotalMask, o - 0.2);
    amount(r + 36, 50, supply_ + vat_, kTotalMask, o - 0.2);
    at(r + 37, 4, settings_.statementFooterText(), o + 0.4);
    out_.CurrentLine = r + 36;
  }

  // A side with a second line takes rows r + 7 and r + 8; the supplier's
  // single line then stands on r + 7, the buyer's on r + 8.
  void printAddresses(int r, double o) {
    const InvoiceParty& s = v_.supplier;
    const InvoiceParty& b = v_.buyer;
    const bool supplierTwo = !IsBlankText(s.address2);
    const bool buyerTwo = !IsBlankText(b.address2);
    // With one line on each side, both keep to r + 8 without the half-line shift.
    if (!supplierTwo && !buyerTwo) {
      at(r + 8, 14, s.address1, o);
      at(r + 8, 53, b.address1, o);
      return;
    }
    at(r + 7, 14, s.address1, o + 0.5);
    if (buyerTwo) at(r + 7, 53, b.address1, o + 0.5);
    if (supplierTwo) at(r + 8, 14, s.address2, o + 0.5);
    at(r + 8, 53, buyerTwo ? b.address2 : b.address1, o + 0.5);
  }

  void printTypesAndKinds(int r, double o) {
    const InvoiceParty& s = v_.supplier;
    const InvoiceParty& b = v_.buyer;
    const bool seconds = v_.secondPartsUsed();
    const int firstRow = seconds ? r + 9 : r + 10;
    // Two rows are moved half a line down together; a single row stays on the copy's own offset.
    const double offset = seconds ? o + 0.5 : o;
    at(firstRow, 14, s.type1, offset);
    at(firstRow, 28, s.kind1, offset);
    at(firstRow, 53, b.type1, offset);
    at(firstRow, 67, b.kind1, offset);
    if (!seconds) return;
    at(r + 10, 14, s.type2, offset);
    at(r + 10, 28, s.kind2, offset);
    at(r + 10, 53, b.type2, offset);
    at(r + 10, 67, b.kind2, offset);
  }

  void printItem(int row, const InvoiceLine& line, double o) {
    // With the trade date on, date, item and spec share one text from column 4; trimming keeps the
    // item's padding from pushing the spec to the right.
    if (settings_.tradeDate) {
      at(row, 4, line.month + "." + line.day + " " + TrimStr(line.item) + " " + TrimStr(line.spec),
         o);
    } else {
      at(row, 4, line.item, o);
      at(row, 26, line.spec, o);
    }
    amount(row, 38, line.quantity, "9,999", o);
    amount(row, 44, line.price, "99,999,999", o);
    amount(row, 58, line.supply, kTotalMask, o);
    amount(row, 70, line.vat, "9,999,999,999", o);
  }

  TxPrtOn& out_;
  const InvoiceDocument& doc_;
  const InvoiceSettings& settings_;
  const InvoiceParties v_;
  int64_t supply_ = 0;
  int64_t vat_ = 0;
};

}  // namespace

void TSLPrt46::PrintStatementA4(const QString& title, xb::Table& customers,
                                const InvoiceDocument& doc, const InvoiceSettings& settings) {
  const int pages = PageCount(doc.lines.size());
  // Leaves before the driver runs, so an empty document starts no print run.
  if (pages == 0) return;
  const InvoiceFormRun run{title, "SLPRT#46", DataFolder, 8, 12, 9};
  RunInvoiceForm(run, customers, [&](TxPrtOn& out) {
    StatementSheet sheet(out, doc, settings);
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) out.NewPage();
      sheet.printPage(page, pages);
    }
  });
}
