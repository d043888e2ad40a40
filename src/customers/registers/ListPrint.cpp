// The customer registers' list print.
#include "customers/registers/ListPrint.h"

#include <QDate>
#include <string>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "print/xDBReport.h"

namespace {
// Prints a table by filling the lines of a text template. printList loads the template, hangs its
// callbacks on a TxDBReport and runs it; the callbacks share the page number, the record number
// and the first-on-page flag. The header goes to fixed lines from 1, while records and footer
// follow the current line.
constexpr int kTitleLine = 3;
}

bool printList(const ListPrintForm& form, xb::Table& table, const std::filesystem::path& dataFolder,
               const QString& title, bool rangeChoice,
               const std::function<std::vector<TemplateValue>(int lineNo)>& values) {
  std::vector<std::string> layout;
  if (!LoadTemplate(dataFolder, form.file, layout, form.lastLine)) return false;
  TxDBReport report;
  report.Prepare(title, form.formId, form.footerLines, table, dataFolder);
  report.Landscape = form.landscape;
  report.RangeChoice = rangeChoice;
  int page = 1, lineNo = 0;
  bool firstOfPage = true;
  auto next = [&](const std::string& text) {
    report.PrtOn->PrintLine(report.PrtOn->CurrentLine + 1, 1, text);
  };
  // Counting restarts with the report, so a repeated run begins again at page 1 and record 1.
  report.OnReportBegin = [&] {
    page = 1;
    lineNo = 0;
  };
  report.OnPageHeader = [&] {
    const std::vector<TemplateValue> header = {
        {form.titleKey, CenterText(cp949::fromQStringLossy(title), int(layout[kTitleLine].size()))},
        {".DATE", QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString()},
        {".PG", PadInt(page, 3, ' ')}};
    for (int i = 0; i < form.headerLines; ++i)
      report.PrtOn->PrintLine(i + 1, 1, FillTemplateLine(layout[size_t(i)], header));
    // Raised after the header is filled, so the first page shows 1.
    ++page;
    firstOfPage = true;
  };
  report.OnRecord = [&] {
    ++lineNo;
    // The separator goes before a record, except the first on a page: three records on one page
    // get two separators.
    if (!firstOfPage) next(layout[size_t(form.separator)]);
    firstOfPage = false;
    const std::vector<TemplateValue> record = values(lineNo);
    for (int i = form.firstRecord; i <= form.lastRecord; ++i)
      next(FillTemplateLine(layout[size_t(i)], record));
  };
  report.OnPageFooter = [&] {
    next(layout[size_t(form.firstFooter)]);
    next(layout[size_t(form.firstFooter + 1)]);
  };
  report.Execute();
  return true;
}
