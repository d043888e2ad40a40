// The plain A4 tax invoice: fields at rows and columns, fine-placed in
// device pixels (down, right) where the layout's boxes need it.
#include "books/invoiceforms/uSLPrt43.h"

#include <array>

#include "books/invoiceforms/InvoiceFormReport.h"
#include "books/invoiceforms/InvoiceFormText.h"
#include "books/invoiceforms/TaxInvoiceValues.h"
#include "common/xModuleText.h"
#include "print/xPrtOn.h"

namespace {

// Prints two copies of a tax invoice on one sheet. PrintTaxInvoicePlainA4 gives the form driver a
// callback that builds a PlainSheetPrinter, whose constructor prepares the totals, padded texts
// and both parties once for the two copies. printSheet then runs printCopy with two different top
// rows, and the fields are placed relative to that row. The column and offset tables below are
// paired by index and must keep equal lengths.
constexpr int kCompanyBytes = 14;  // longer company names take two rows

// The cells of the document number: which character goes to which column.
struct NumberCell {
  int position;  // 1-based character of the number
  int column;
  int right;
};
// Character 3 has no cell: 24-0123 fills the six cells with 2, 4, 0, 1, 2 and 3.
constexpr std::array<NumberCell, 6> kNumberCells = {
    {{1, 72, 0}, {2, 75, 0}, {4, 82, 20}, {5, 86, 0}, {6, 90, 0}, {7, 93, 20}}};

const std::vector<int> kSupplyColumns = {22, 24, 27, 29, 32, 34, 37, 39, 42, 44, 46};
const std::vector<int> kSupplyRight = {10, 0, 0, 20, 0, 20, -10, 4, -10, 0, 10};
const std::vector<int> kVatColumns = {52, 54, 55, 58, 60, 63, 65, 68, 70, 72};
const std::vector<int> kVatRight = {0, 0, 30, 0, 30, 0, 10, 0, 10, 30};
// Item lines are two rows apart, and each offset is 20 pixels less than the one before, so the
// lines stand 20 pixels closer together than two full rows.
constexpr std::array<int, 4> kLineDown = {20, 0, -20, -40};

class PlainSheetPrinter {
 public:
  // The widths 11 and 10 equal the cell counts of the supply and VAT boxes, so a total that fits
  // has one character, blank or digit, for each cell.
  PlainSheetPrinter(TxPrtOn& prt, const InvoiceDocument& doc, const InvoiceSettings& settings)
      : prt_(prt), doc_(doc), v_(doc, settings, 11, 10) {}

  void printSheet() {
    const int upper = prt_.CurrentLine + 2;
    printCopy(upper);
    // A copy's lowest row is r + 23, so starting 31 rows further down leaves seven rows free
    // between the copies.
    printCopy(upper + 23 + 8);
  }

 private:
  void amount(int row, int column, int64_t value, const char* mask, int down) {
    MaskedAmount a = AmountInMask(value, mask);
    prt_.PrintAt(row, column - a.columnsBefore, a.text, down, 0);
  }
  // A cell before the box takes the fine offset of the box's first cell.
  void cells(int row, const std::string& text, const std::vector<int>& columns,
             const std::vector<int>& right) {
    for (const CellChar& c : SpreadOverCells(text, static_cast<int>(columns.size())))
      prt_.PrintAt(row, CellColumn(columns, c.cell), std::string(1, c.c), 0,
                   right[c.cell < 0 ? 0 : c.cell]);
  }

  void printCopy(int r) {
    // A number shorter than seven characters leaves its missing cells empty.
    const std::string number = TrimStr(doc_.number);
    for (const NumberCell& cell : kNumberCells) {
      // Also keeps substr from throwing on a start past the end: a number of three characters
      // fills only the first two cells.
      if (cell.position > static_cast<int>(number.size())) continue;
      prt_.PrintAt(r, cell.column, number.substr(cell.position - 1, 1), 30, cell.right);
    }
    prt_.PrintLine(r + 2, 22, v_.supplierRegistration);
    prt_.PrintLine(r + 2, 66, v_.buyerRegistration);
    printCompany(r, 18, v_.supplier.company);
    printCompany(r, 62, v_.buyer.company);
    prt_.PrintLine(r + 4, 39, v_.supplier.representative);
    prt_.PrintLine(r + 4, 83, v_.buyer.representative);
    printAddress(r, 18, v_.supplier);
    printAddress(r, 62, v_.buyer);
    printTypes(r);
    prt_.PrintLine(r + 12, 6, doc_.writtenDate);
    // Tells how many supply cells stay empty: 1234567 in eleven cells prints 4.
    prt_.PrintAt(r + 12, 17, std::to_string(v_.blankCount), 0, 40);
    cells(r + 12, v_.supplyText, kSupplyColumns, kSupplyRight);
    cells(r + 12, v_.vatText, kVatColumns, kVatRight);
    for (int k = 1; k <= TaxInvoiceValues::Slots; ++k) printLine(r + 13 + 2 * k, k);
    prt_.PrintLine(r + 23, 87, doc_.receiptKind);
    amount(r + 23, 5, v_.grandTotal, "99,999,999,999", 40);
  }

  void printCompany(int r, int column, const std::string& company) {
    const std::string name = TrimStr(company);
    // Counted in bytes: a Hangul syllable takes two in CP949, so seven of them still fit on one
    // row.
    if (static_cast<int>(name.size()) <= kCompanyBytes) {
      prt_.PrintLine(r + 4, column, name);
      return;
    }
    // The head moves up a row and the tail takes the row where a short name would stand.
    NameCut cut = CutName(name, kCompanyBytes);
    prt_.PrintAt(r + 3, column, cut.head, 50, 0);
    prt_.PrintAt(r + 4, column, cut.tail, 40, 0);
  }

  void printAddress(int r, int column, const InvoiceParty& p) {
    // A buyer's second address equal to the first was already emptied in InvoiceParties, so it
    // takes the single row here; the supplier's is not compared.
    if (IsBlankText(p.address2)) {
      prt_.PrintLine(r + 6, column, p.address1);
      return;
    }
    prt_.PrintAt(r + 5, column, p.address1, 50, 0);
    prt_.PrintAt(r + 6, column, p.address2, 50, 0);
  }

  void printTypes(int r) {
    const InvoiceParty& s = v_.supplier;
    const InvoiceParty& b = v_.buyer;
    const std::array<int, 4> columns = {18, 35, 62, 79};
    const std::array<std::string, 4> firsts = {s.type1, s.kind1, b.type1, b.kind1};
    const std::array<std::string, 4> seconds = {s.type2, s.kind2, b.type2, b.kind2};
    for (size_t i = 0; i < columns.size(); ++i) {
      // The test covers both parties, so one second part anywhere moves all four first parts up
      // and keeps supplier and buyer level.
      if (!v_.secondPartsUsed()) {
        prt_.PrintLine(r + 8, columns[i], firsts[i]);
      } else {
        prt_.PrintAt(r + 7, columns[i], firsts[i], 50, 0);
      }
    }
    if (!v_.secondPartsUsed()) return;
    for (size_t i = 0; i < columns.size(); ++i) prt_.PrintAt(r + 8, columns[i], seconds[i], 40, 0);
  }

  void printLine(int row, int k) {
    const InvoiceLine& l = v_.lines[k - 1];
    // Slots without a month are left out, except the first, which is printed even when empty.
    // Reading `lines` before this check is fine, as the array has all four entries however few the
    // document holds.
    if (k > 1 && IsBlankText(l.month)) return;
    const int down = kLineDown[k - 1];
    prt_.PrintAt(row, 6, l.month, down, 0);
    prt_.PrintAt(row, 8, ".", down, 0);
    prt_.PrintAt(row, 9, l.day, down, 0);
    prt_.PrintAt(row, 12, l.item, down, 0);
    prt_.PrintAt(row, 33, l.spec, down, 0);
    amount(row, 44, l.quantity, "999", down);
    amount(row, 48, l.price, "99,999,999", down);
    amount(row, 59, l.supply, "99,999,999,999", down);
    amount(row, 74, l.vat, "9,999,999,999", down);
  }

  TxPrtOn& prt_;
  const InvoiceDocument& doc_;
  TaxInvoiceValues v_;
};

}  // namespace

void TSLPrt43::PrintTaxInvoicePlainA4(const QString& title, xb::Table& customers,
                                      const InvoiceDocument& doc, const InvoiceSettings& settings) {
  InvoiceFormRun run{title, "SLPRT#43", DataFolder, 6, 15};
  RunInvoiceForm(run, customers,
                 [&](TxPrtOn& prt) { PlainSheetPrinter(prt, doc, settings).printSheet(); });
}
