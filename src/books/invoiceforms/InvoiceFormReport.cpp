// One run of the form driver for an invoice or statement form.
#include "books/invoiceforms/InvoiceFormReport.h"

#include "print/xDBReport2.h"

void RunInvoiceForm(const InvoiceFormRun& run, xb::Table& customers,
                    const std::function<void(TxPrtOn&)>& printForm) {
  TxDBReport2 report;
  report.Title = run.title;
  report.FormId = run.formId;
  report.Table = &customers;
  report.DataFolder = run.dataFolder;
  report.RangeChoice = false;  // the register's current customer, once per copy
  report.Lpi = run.lpi;
  report.Cpi = run.cpi;
  report.FontSize = run.fontSize;
  report.OnRecord = [&] { printForm(*report.PrtOn); };
  report.Execute();
}
