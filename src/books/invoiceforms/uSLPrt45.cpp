// The pre-printed A4 tax invoice: every field at its row and column of the
// sheet, moved by fractions of a line and of a character.
#include "books/invoiceforms/uSLPrt45.h"

#include "books/invoiceforms/InvoiceFormReport.h"
#include "books/invoiceforms/InvoiceFormText.h"
#include "books/invoiceforms/TaxInvoiceValues.h"
#include "common/xModuleText.h"
#include "print/xPrtOn.h"

namespace {

// Prints one tax invoice twice on a single sheet, the upper copy first. The form driver hands a
// printer to the callback, which builds a SheetPrinter and has it print the sheet; registration
// numbers, amounts and lines are taken from v_. Field positions count from a copy's base row, and
// copy_ holds the offsets that the position helpers add, so printCopy must set it before it
// prints. The printer's CurrentLine leads from the upper copy to the lower one.
constexpr int kRegistrationPoints = 12;
constexpr int kSealUp = -50;  // device pixels; PrintStamp takes dy before dx

// One copy's place on the sheet: its base row and the offsets every field
// of the copy gets besides its own.
struct Copy {
  int row;
  double lines;
  double columns;
};

class SheetPrinter {
 public:
  SheetPrinter(TxPrtOn& prt, const InvoiceDocument& doc, const InvoiceSettings& settings)
      : prt_(prt), doc_(doc), settings_(settings), v_(doc, settings, 10, 9) {}

  // The lower base depends on printCopy leaving CurrentLine 24 rows below the upper base: from
  // CurrentLine 0 the copies start at rows 3 and 36.
  void printSheet() {
    Copy upper{prt_.CurrentLine + 3, 0.3, 0.0};
    printCopy(upper);
    printCopy({prt_.CurrentLine + 9, 0.2, 0.4});
  }

 private:
  void at(int row, int column, const std::string& text, double lines = 0, double columns = 0) {
    prt_.PrintScaled(row, column, text, lines + copy_.lines, columns + copy_.columns);
  }
  void amount(int row, int column, int64_t value, const char* mask, double lines = 0) {
    MaskedAmount a = AmountInMask(value, mask);
    at(row, column - a.columnsBefore, a.text, lines);
  }
  void cells(int row, int first, const std::string& text, int count) {
    // Each cell is two columns wide: cell 3 from column 25 prints at column 31.
    for (const CellChar& c : SpreadOverCells(text, count)) at(row, first + 2 * c.cell, {c.c});
  }

  void printCopy(const Copy& copy) {
    copy_ = copy;
    const int r = copy.row;
    at(r, 68, doc_.number, 0.2);
    // These bold calls bypass at(), so the copy's offsets are added by hand.
    prt_.PrintScaledBold(r + 2, 18, v_.supplierRegistration, -0.2 + copy.lines, copy.columns,
                         kRegistrationPoints);
    prt_.PrintScaledBold(r + 2, 54, v_.buyerRegistration, -0.2 + copy.lines, copy.columns,
                         kRegistrationPoints);
    printParties(r);
    printTotals(r + 12);
    for (int k = 1; k <= TaxInvoiceValues::Slots; ++k) printLine(r + 13 + 2 * k, k);
    const bool hideTotal = settings_.zeroHide && v_.grandTotal == 0;
    if (!hideTotal) {
      amount(r + 24, 9, v_.grandTotal, "99,999,999,999", 0.2);
      at(r + 24, 77, doc_.receiptKind, -0.3);
    }
    at(r + 27, 9, settings_.taxFooterText());
    // Not the last row printed, the footer is on r + 27, but the row from which printSheet counts
    // the lower copy.
    prt_.CurrentLine = r + 24;
  }

  void printParties(int r) {
    const InvoiceParty& s = v_.supplier;
    const InvoiceParty& b = v_.buyer;
    at(r + 4, 15, s.company);
    at(r + 4, 35, s.representative);
    // size() counts bytes: a name of 6 bytes gives 6 + 35 - 1 = 40, as the quarter is cut to a
    // whole number.
    const int sealColumn = static_cast<int>(s.representative.size()) + 35 -
                           static_cast<int>(s.representative.size()) / 4;
    prt_.PrintStamp(r + 4, sealColumn, kSealUp, 0);
    at(r + 4, 51, b.company);
    at(r + 4, 74, b.representative);
    printAddress(r + 6, 15, s);
    printAddress(r + 6, 51, b);
    // One answer serves both parties, so their first parts stay on the same row even when only one
    // has a second part.
    const int firstRow = v_.secondPartsUsed() ? r + 7 : r + 8;
    at(firstRow, 15, s.type1);
    at(firstRow, 31, s.kind1);
    at(firstRow, 51, b.type1);
    at(firstRow, 67, b.kind1);
    if (!v_.secondPartsUsed()) return;
    at(r + 8, 15, s.type2);
    at(r + 8, 31, s.kind2);
    at(r + 8, 51, b.type2);
    at(r + 8, 67, b.kind2);
  }

  void printAddress(int row, int column, const InvoiceParty& p) {
    if (IsBlankText(p.address2)) {
      at(row, column, p.address1);
      return;
    }
    at(row, column, p.address1, -0.3);
    at(row, column, p.address2, 0.5);
  }

  void printTotals(int row) {
    const std::string& date = doc_.writtenDate;
    at(row, 8, SubStr(date, 1, 4), 0, 0.7);
    at(row, 13, SubStr(date, 6, 2), 0, 0.4);
    at(row, 17, SubStr(date, 9, 2), 0, 0.4);
    if (settings_.zeroHide && v_.grandTotal == 0) return;
    at(row, 22, std::to_string(v_.blankCount));
    cells(row, 25, v_.supplyText, 10);
    cells(row, 45, v_.vatText, 9);
  }

  void printLine(int row, int k) {
    const InvoiceLine& l = v_.lines[k - 1];
    // The first line prints even with a blank month; a later one with a blank month leaves its row
    // empty.
    if (k > 1 && IsBlankText(l.month)) return;
    at(row, 8, l.month, 0, 0.7);
    at(row, 11, l.day, 0, 0.3);
    at(row, 14, l.item);
    at(row, settings_.specInUnit ? 35 : 26, l.spec);
    // Zero hiding drops only the four amounts here; the date, item and spec are already printed.
    if (settings_.zeroHide && l.quantity == 0) return;
    amount(row, 40, l.quantity, "999,999");
    amount(row, 47, l.price, "99,999,999");
    amount(row, 56, l.supply, "99,999,999,999");
    amount(row, 68, l.vat, "9,999,999,999");
  }

  TxPrtOn& prt_;
  const InvoiceDocument& doc_;
  const InvoiceSettings& settings_;
  TaxInvoiceValues v_;
  Copy copy_{0, 0, 0};
};

}  // namespace

void TSLPrt45::PrintTaxInvoiceA4(const QString& title, xb::Table& customers,
                                 const InvoiceDocument& doc, const InvoiceSettings& settings) {
  InvoiceFormRun run{title, "SLPRT#45", DataFolder, 6, 12};
  RunInvoiceForm(run, customers,
                 [&](TxPrtOn& prt) { SheetPrinter(prt, doc, settings).printSheet(); });
}
