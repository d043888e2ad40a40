// The six prints of the books. Each prints the table as the window set it
// (order, filter; the window restores its own row afterwards) under the
// title given (CP949), with the print dialog's range choice. `dataFolder`
// is the context's data folder (templates in its sys folder). A missing
// template is told by LoadTemplate and nothing is printed (false).
#pragma once

#include <filesystem>
#include <string>

#include "platform/table/Table.h"

namespace books {

// Lists of rows (TSLPrt93 deposit, TSLPrt95 loan, TSLPrt96 card), in the
// table's current order.
bool PrintBankList(const std::filesystem::path& dataFolder, xb::Table& book,
                   const std::string& title);
bool PrintLoanList(const std::filesystem::path& dataFolder, xb::Table& book,
                   const std::string& title);
bool PrintCardList(const std::filesystem::path& dataFolder, xb::Table& book,
                   const std::string& title);

// Totals by summary (TSLPrt92 cash month, TSLPrt94 deposit book).
// REQUIRES: the table in summary order (tag SLB02), so equal summaries meet.
bool PrintCashSummary(const std::filesystem::path& dataFolder, xb::Table& month,
                      const std::string& title);
bool PrintBankSummary(const std::filesystem::path& dataFolder, xb::Table& book,
                      const std::string& title);

// The cash period list (TSLPrt91): the rows dated From..To ("YYYY.MM.DD")
// of the monthly cash tables in `dataFolder`'s COIN folder, only summary
// `summary` unless it is blank, then the totals of every summary met.
// Opens the months in `cash` as it goes (months without a table are passed
// over, none is created); the caller shows its own month again afterwards.
// False, after telling the operator, when no month of the range has a
// table or the template is missing.
bool PrintCashPeriod(const std::filesystem::path& dataFolder, xb::Table& cash,
                     const std::string& from, const std::string& to, const std::string& summary);

}  // namespace books
