// The continuous transaction statement: the buyer, eighteen item lines and
// the totals at the rows and columns of the pre-printed form.
#include "books/invoiceforms/uSLPrt42.h"

#include <algorithm>

#include "books/invoiceforms/InvoiceFormReport.h"
#include "books/invoiceforms/InvoiceFormText.h"
#include "books/invoiceforms/InvoiceParties.h"
#include "print/xPrtOn.h"

namespace {

constexpr int kFirstItemRow = 16;  // item line k stands on row 16 + k

void PrintAmount(TxPrtOn& out, int row, int column, int64_t value, std::string_view mask) {
  MaskedAmount masked = AmountInMask(value, mask);
  out.PrintLine(row, column - masked.columnsBefore, masked.text);
}

void PrintForm(TxPrtOn& out, const InvoiceDocument& doc) {
  const InvoiceParty& b = doc.buyer;
  const size_t count = std::min<size_t>(doc.lines.size(), TSLPrt42::LineSlots);
  int64_t supply = 0;
  int64_t vat = 0;
  for (size_t i = 0; i < count; ++i) {
    supply += doc.lines[i].supply;
    vat += doc.lines[i].vat;
  }
  out.PrintLine(3, 46, b.registration);
  out.PrintLine(6, 46, b.company);
  out.PrintLine(6, 62, b.representative);
  out.PrintLine(9, 46, b.address1);
  out.PrintLine(9, 75, ReceiptStrikeMark(doc.receiptKind));
  out.PrintLine(10, 46, b.address2 == b.address1 ? std::string(" ") : b.address2);
  out.PrintLine(12, 46, b.type1);
  // The cell beside the type carries the business kind, as on the
  // continuous tax invoice of the same printer.
  out.PrintLine(12, 61, b.kind1);
  PrintAmount(out, 12, 74, supply + vat, "99,999,999,999");
  for (int k = 1; k <= TSLPrt42::LineSlots; ++k) {
    const int row = kFirstItemRow + k;
    const InvoiceLine* line = static_cast<size_t>(k) <= count ? &doc.lines[k - 1] : nullptr;
    if (!line || IsBlankText(line->month)) {
      out.PrintLine(row, 1, "");
      continue;
    }
    out.PrintLine(row, 1, line->month);
    out.PrintLine(row, 4, line->day);
    out.PrintLine(row, 7, line->item);
    out.PrintLine(row, 26, line->spec);
    PrintAmount(out, row, 35, line->quantity, "99,999,999");
    PrintAmount(out, row, 46, line->price, "999,999");
    PrintAmount(out, row, 55, line->supply, "9,999,999,999");
    PrintAmount(out, row, 69, line->vat, "999,999,999");
  }
  PrintAmount(out, 37, 54, supply, "99,999,999,999");
  PrintAmount(out, 37, 67, vat, "9,999,999,999");
  out.PrintLine(44, 0, "");
}

}  // namespace

void TSLPrt42::PrintStatementContinuous(const QString& title, xb::Table& customers,
                                        const InvoiceDocument& doc, const InvoiceSettings&) {
  const InvoiceFormRun run{title, "SLPRT#42", DataFolder};
  RunInvoiceForm(run, customers, [&](TxPrtOn& out) { PrintForm(out, doc); });
}
