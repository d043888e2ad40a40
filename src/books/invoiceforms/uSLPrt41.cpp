// The continuous tax invoice: the buyer, date, totals and four item lines at
// the rows and columns of the pre-printed form.
#include "books/invoiceforms/uSLPrt41.h"

#include "books/invoiceforms/InvoiceFormReport.h"
#include "books/invoiceforms/InvoiceFormText.h"
#include "books/invoiceforms/TaxInvoiceValues.h"
#include "common/xModuleText.h"
#include "print/xPrtOn.h"

namespace {

// Prints one document on the continuous form by sending texts to fixed rows and columns.
// PrintTaxInvoiceContinuous hands the form driver a callback that builds a ContinuousFormPrinter;
// its constructor prepares the values and notes the starting line, and printForm then goes down
// the form from there.
constexpr int kTypeBytes = 16;  // type and kind share row 12 up to this length
constexpr int kLastRow = 44;

class ContinuousFormPrinter {
 public:
  // The starting line is taken once, so all rows count from the same origin while the form prints.
  ContinuousFormPrinter(TxPrtOn& prt, const InvoiceDocument& doc, const InvoiceSettings& settings)
      : prt_(prt), doc_(doc), v_(doc, settings, 10, 9), top_(prt.CurrentLine) {}

  void printForm() {
    const InvoiceParty& b = v_.buyer;
    line(3, 46, b.registration);
    line(6, 45, b.company);
    line(6, 67, b.representative);
    line(8, 45, b.address1);
    line(9, 45, b.address2.empty() ? " " : b.address2);
    printTypeAndKind();
    const std::string& date = doc_.writtenDate;
    // The cuts expect a date with one-character separators: 2024-03-15 gives 2024, 03 and 15.
    line(16, 2, SubStr(date, 1, 4));
    line(16, 8, SubStr(date, 6, 2));
    line(16, 12, SubStr(date, 9, 2));
    amount(16, 16, v_.totalSupply, "99999999999");
    amount(16, 25, v_.totalVat, "9999999999");
    for (int k = 1; k <= TaxInvoiceValues::Slots; ++k) printLine(20 + 2 * k, k);
    amount(34, 1, v_.grandTotal, "99,999,999,999");
    line(35, 54, ReceiptStrikeMark(doc_.receiptKind));
    line(kLastRow, 0, "");
  }

 private:
  void line(int row, int column, const std::string& text) {
    prt_.PrintLine(top_ + row, column, text);
  }
  void amount(int row, int column, int64_t value, const char* mask) {
    // The text starts columnsBefore columns left of the given one: column 21 with 2 before starts
    // at 19.
    MaskedAmount a = AmountInMask(value, mask);
    line(row, column - a.columnsBefore, a.text);
  }

  void printTypeAndKind() {
    const std::string type = TrimStr(v_.buyer.type1);
    const std::string kind = TrimStr(v_.buyer.kind1);
    const bool wide =
        static_cast<int>(type.size()) > kTypeBytes || static_cast<int>(kind.size()) >= kTypeBytes;
    // One long text moves both to row 11, keeping them side by side; there only the head of a cut
    // text is printed.
    const int row = wide ? 11 : 12;
    line(row, 46, wide ? CutName(type, kTypeBytes).head : type);
    line(row, 63, wide ? CutName(kind, kTypeBytes).head : kind);
  }

  void printLine(int row, int k) {
    if (k > v_.lineCount) {
      // A missing line keeps the rows in step with blanks at its columns.
      for (int column : {1, 3, 5, 18, 21, 34, 36, 48}) line(row, column, " ");
      return;
    }
    // k counts from 1, the array from 0; the check above keeps k within the lines that were
    // copied.
    const InvoiceLine& l = v_.lines[k - 1];
    line(row, 1, l.month);
    line(row, 3, l.day);
    line(row, 5, l.item);
    line(row, 18, l.spec);
    amount(row, 21, l.quantity, "99,999,999");
    amount(row, 34, l.price, "9999");
    amount(row, 36, l.supply, "9,999,999,999");
    amount(row, 48, l.vat, "999,999,999");
  }

  TxPrtOn& prt_;
  const InvoiceDocument& doc_;
  TaxInvoiceValues v_;
  int top_;
};

}  // namespace

void TSLPrt41::PrintTaxInvoiceContinuous(const QString& title, xb::Table& customers,
                                         const InvoiceDocument& doc,
                                         const InvoiceSettings& settings) {
  InvoiceFormRun run{title, "SLPRT#41", DataFolder};
  // Built inside the callback, because the constructor reads the current line of the print object
  // the driver passes in.
  RunInvoiceForm(run, customers,
                 [&](TxPrtOn& prt) { ContinuousFormPrinter(prt, doc, settings).printForm(); });
}
