// Choosing the paper form and printing one document on it.
#include "books/invoiceforms/InvoicePrinting.h"

#include <exception>

#include "books/books/BookFilters.h"
#include "books/invoiceforms/uSLPrt41.h"
#include "books/invoiceforms/uSLPrt42.h"
#include "books/invoiceforms/uSLPrt43.h"
#include "books/invoiceforms/uSLPrt45.h"
#include "books/invoiceforms/uSLPrt46.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace books {
namespace {

// Turns a document request into one print on paper. printDocument reads the customer's lines,
// picks a row of the form table by document kind and setting, lets the operator decide about lines
// that do not fit, fills in the document's head and buyer, and calls the row's print function. The
// checks all come before that call, so nothing is printed until number, lines, form and customer
// row have been found.
const char* settingOf(DocumentKind kind, const InvoiceSettings& settings) {
  return kind == DocumentKind::TaxInvoice ? settings.taxForm.c_str()
                                          : settings.statementForm.c_str();
}

// The forms leave lines past their slots out; the operator decides whether
// such a document goes out short.
bool acceptLeftOut(const InvoiceForm& form, size_t lineCount) {
  // An exact fit asks nothing: 18 lines on 18 slots pass, 20 lines ask and report 2 left out. Past
  // this return the subtraction below cannot wrap around.
  if (lineCount <= size_t(form.lineSlots)) return true;
  return AskYesNo(QStringLiteral("이 문서는 품목이 %1줄이지만 양식에는 %2줄만 인쇄됩니다.\r"
                                 "%3줄이 빠지고, 합계도 인쇄되는 줄만의 합계가 됩니다.\r\r"
                                 "그래도 인쇄하겠습니까?")
                      .arg(lineCount)
                      .arg(form.lineSlots)
                      .arg(lineCount - size_t(form.lineSlots)));
}

// One row of the form table: the class, its slots and its print method.
template <class Form>
InvoiceForm formRow(DocumentKind kind, const char* setting, const char* className,
                    void (Form::*print)(const QString&, xb::Table&, const InvoiceDocument&,
                                        const InvoiceSettings&),
                    const std::filesystem::path& dataFolder) {
  // The slot count is taken from the form class, so the operator's question and the cut of the
  // lines follow the class's own constant.
  return {kind, setting, className, Form::LineSlots,
          [print, dataFolder](const QString& title, xb::Table& customers,
                              const InvoiceDocument& doc, const InvoiceSettings& settings) {
            // Each print gets a new form object, so nothing carries over from the print before;
            // the folder is captured by value and does not depend on the caller's path.
            Form form;
            form.DataFolder = dataFolder;
            (form.*print)(title, customers, doc, settings);
          }};
}

}  // namespace

InvoiceForms invoiceForms(const std::filesystem::path& dataFolder) {
  using K = DocumentKind;
  return {formRow(K::TaxInvoice, "0", "TSLPrt45", &TSLPrt45::PrintTaxInvoiceA4, dataFolder),
          formRow(K::TaxInvoice, "1", "TSLPrt41", &TSLPrt41::PrintTaxInvoiceContinuous, dataFolder),
          formRow(K::TaxInvoice, "2", "TSLPrt43", &TSLPrt43::PrintTaxInvoicePlainA4, dataFolder),
          formRow(K::Statement, "0", "TSLPrt46", &TSLPrt46::PrintStatementA4, dataFolder),
          formRow(K::Statement, "1", "TSLPrt42", &TSLPrt42::PrintStatementContinuous, dataFolder)};
}

// The result points into `forms` and is valid only while that vector lives unchanged.
const InvoiceForm* chooseForm(const InvoiceForms& forms, DocumentKind kind,
                              const InvoiceSettings& settings) {
  // Held as a std::string so that the comparison below goes by content and not by pointer.
  const std::string setting = settingOf(kind, settings);
  for (const InvoiceForm& f : forms) {
    // The kind must match too, since "0" and "1" each occur for both kinds.
    if (f.kind == kind && setting == f.setting) return &f;
  }
  return nullptr;
}

QString printTitle(DocumentKind kind) {
  return kind == DocumentKind::TaxInvoice ? QStringLiteral("세금계산서 인쇄")
                                          : QStringLiteral("거래명세서 인쇄");
}

bool printDocument(const InvoiceForms& forms, DocumentKind kind, const DocumentRequest& request,
                   xb::Table& customers, xb::Table& lines, const std::string& customerNo,
                   const InvoiceSettings& settings) {
  if (isBlank(request.number)) {
    ShowPlain(QStringLiteral("문서번호가 공백이면 안됩니다."));
    return false;
  }
  InvoiceDocument doc;
  const xb::Status loaded = LoadInvoiceLines(lines, customerNo, request.number, doc.lines);
  if (loaded.code() == xb::StatusCode::NotFound || (loaded && doc.lines.empty())) {
    ShowPlain(QStringLiteral("해당하는 문서번호가 없습니다."));
    return false;
  }
  if (!loaded) {
    ShowError(loaded.message());
    return false;
  }
  const InvoiceForm* form = chooseForm(forms, kind, settings);
  if (!form || !form->print || customers.eof() || customers.deleted()) return false;
  // Asked with the full line count, before the lines are cut; afterwards the number left out would
  // be lost.
  if (!acceptLeftOut(*form, doc.lines.size())) return false;
  // What the question promised: the lines left out are in no total either.
  if (doc.lines.size() > size_t(form->lineSlots)) doc.lines.resize(size_t(form->lineSlots));
  doc.number = request.number;
  doc.writtenDate = request.writtenDate;
  doc.receiptKind = request.receiptKind;
  // The buyer comes from the current customer row, which is why eof and deleted rows were turned
  // away above.
  doc.buyer = BuyerFromRow(customers);
  try {
    form->print(printTitle(kind), customers, doc, settings);
  } catch (const std::exception& e) {
    ShowError(QStringLiteral("인쇄하는 중에 오류가 생겨 인쇄를 멈췄습니다.\r%1")
                  .arg(QString::fromLocal8Bit(e.what())));
    return false;
  }
  return true;
}

}  // namespace books
