// The print command of the item-lines window: which paper form a document
// kind prints on, and one print from the document dialog's answer to the
// form.
//
// The forms are rows of a table of functions, so a new paper form is one
// row. A form prints an InvoiceDocument already read (one customer's lines
// of one number), so the item-line table's filter is never touched while
// paper is printed.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "books/invoiceforms/InvoiceDocument.h"
#include "books/invoices/InvoiceSettings.h"

namespace xb {
class Table;
}

namespace books {

enum class DocumentKind { TaxInvoice, Statement };

// Prints `doc` on one paper form: the title, the customer table positioned
// on the buyer, the document and the settings (see the form classes).
using InvoiceFormPrint =
    std::function<void(const QString& title, xb::Table& customers, const InvoiceDocument& doc,
                       const InvoiceSettings& settings)>;

struct InvoiceForm {
  DocumentKind kind;
  const char* setting;    // the value of SGS_SFORM or SGS_GFORM choosing it
  const char* className;  // "TSLPrt45", ...
  int lineSlots;          // item lines the form has room for
  InvoiceFormPrint print;
};
using InvoiceForms = std::vector<InvoiceForm>;

// The five forms: tax invoices "0" TSLPrt45, "1" TSLPrt41, "2" TSLPrt43;
// statements "0" TSLPrt46, "1" TSLPrt42; each printing through its class
// with `dataFolder` for the seal picture and print settings.
InvoiceForms invoiceForms(const std::filesystem::path& dataFolder);

// The form the settings choose for `kind`; null for any other value.
const InvoiceForm* chooseForm(const InvoiceForms& forms, DocumentKind kind,
                              const InvoiceSettings& settings);

// "세금계산서 인쇄" or "거래명세서 인쇄".
QString printTitle(DocumentKind kind);

// What the document dialog answered (CP949 texts as typed).
struct DocumentRequest {
  std::string number;
  std::string writtenDate;
  std::string receiptKind;
};

// One print of the document `request` names for customer `customerNo`,
// whose row is current in `customers`:
// - a number blank after trimming: the plain message "문서번호가 공백이면
//   안됩니다.";
// - no line of this customer under the number: "해당하는 문서번호가
//   없습니다." (a number of another customer does not count);
// - a setting naming no form: nothing, no message;
// - more lines than the form has slots: asks whether to print without the
//   lines left out, saying how many; No prints nothing, Yes hands the form
//   only the lines it prints, so its totals are theirs as the question says;
// - then the form prints; an exception from it is told (ShowError).
// Returns true when the form ran to its end. `lines` keeps its order,
// filter and row.
bool printDocument(const InvoiceForms& forms, DocumentKind kind, const DocumentRequest& request,
                   xb::Table& customers, xb::Table& lines, const std::string& customerNo,
                   const InvoiceSettings& settings);

}  // namespace books
