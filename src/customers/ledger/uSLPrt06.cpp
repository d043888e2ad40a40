// The cash ledger statement print.
#include "customers/ledger/uSLPrt06.h"

#include <QDate>
#include <string>
#include <vector>

#include "common/xModuleText.h"
#include "customers/ledger/LedgerStatement.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport.h"

// Prints the filtered ledger by giving a report object callbacks for its beginning, page header,
// record and page footer. They share the page number, the running number and the sums by
// reference, so these live here until Execute returns. Each callback fills template lines and
// prints them below the last one.
void TSLPrt06::PrintLedgerStatement(const QString& title) {
  std::vector<std::string> layout;
  if (!LoadTemplate(dataFolder_, "slprt#06.txt", layout, 11)) return;
  // Counts from 1, as the template does; a line past its end prints as empty text.
  auto line = [&](int number) {
    return size_t(number - 1) < layout.size() ? layout[size_t(number - 1)] : std::string();
  };
  TxDBReport report;
  report.Prepare(title, "SLPRT#06", 6, ledger_, dataFolder_);
  report.RangeChoice = true;
  int page = 1, seq = 0;
  bool firstOfPage = true;
  StatementSums sums;
  auto next = [&](const std::string& text) {
    report.PrtOn->PrintLine(report.PrtOn->CurrentLine + 1, 1, text);
  };
  report.OnReportBegin = [&] {
    // Starting over here keeps a new run from adding to the sums of an earlier one.
    page = 1;
    seq = 0;
    sums = StatementSums();
  };
  report.OnPageHeader = [&] {
    const std::string titleText = cp949::fromQStringLossy(title);
    const std::vector<TemplateValue> values = {
        {".DATE", QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString()},
        {".TITLE", CenterText(titleText, int(line(4).size()))},
        {".PG", PadInt(page, 3, ' ')}};
    for (int i = 1; i <= 6; ++i) report.PrtOn->PrintLine(i, 1, FillTemplateLine(line(i), values));
    ++page;
    firstOfPage = true;
  };
  report.OnRecord = [&] {
    // The order must follow StatementSums: price, on account, payment, balance.
    StatementSums entry{ledger_.getInt("SLLST04"), ledger_.getInt("SLLST05"),
                        ledger_.getInt("SLLST06"), ledger_.getInt("SLLST07")};
    ++seq;
    sums.price += entry.price;
    sums.onAccount += entry.onAccount;
    sums.payment += entry.payment;
    sums.balance += entry.balance;
    if (!firstOfPage) next(line(7));
    firstOfPage = false;
    next(statementEntryLine(line(8), seq, ledger_.getString("SLLST02"),
                            ledger_.getString("SLLST03"), entry));
  };
  report.OnPageFooter = [&] {
    if (ledger_.eof()) {
      next(statementSumLine(line(9), sums));
      next(statementSumLine(line(10), sums));
    }
    next(statementSumLine(line(11), sums));
    next(statementSumLine(line(12), sums));
  };
  report.Execute();
}
