// The page layout the driver prints share: a six-line page header of the
// template at rows 1 to 6, and every other line on the row after the last.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TxDBReport;
class TxPrtOn;
namespace xb {
class Table;
}

// What a driver list takes from its window: the cursor (order and filter as
// the window has them), the data folder of the template, and whether the
// print dialog offers the record range.
struct DriverPrintInput {
  xb::Table* Table = nullptr;
  std::filesystem::path DataFolder;
  bool RangeChoice = true;
};

// What the driver prints hand the report driver alike.
struct DriverReportSetup {
  QString title;
  const char* formId = "";
  int footerLines = 0;
  xb::Table* table = nullptr;
  std::filesystem::path dataFolder;
  bool rangeChoice = true;
};
void prepareDriverReport(TxDBReport& report, const DriverReportSetup& setup);
// Today "YYYY.MM.DD" for ".DATE"; a record's ".SEQ" ("%4d").
std::string printDate();
std::string sequenceText(int seq);

// Template line `index` (0-based), empty past the end.
const std::string& templateLine(const std::vector<std::string>& lines, size_t index);
// Lines 0..5 at rows 1..6, column 1, with `titleKey` (".HEAD", ".TITLE") the
// title centred in line 3's length, ".DATE" `today` and ".PG" the page
// number padded to three.
void printPageHeader(TxPrtOn& out, const std::vector<std::string>& lines, std::string_view titleKey,
                     std::string_view title, std::string_view today, int page);
// `text` on the row after the last printed one.
void printNextLine(TxPrtOn& out, std::string_view text);
