// The banded list prints of the customer registers: a page header with the
// centred title, the date and the page number, the record lines of each
// customer (a separator between customers of one page) and a page footer,
// all from one template of the data folder's sys folder.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

#include "print/ReportTemplate.h"

namespace xb {
class Table;
}

struct ListPrintForm {
  const char* file;      // e.g. "DRPRT#02.txt"
  const char* formId;    // print settings section, e.g. "DRPRT#02"
  int lastLine;          // template lines 0..lastLine are read
  int headerLines;       // lines 0..headerLines-1 at rows 1..headerLines
  const char* titleKey;  // ".HEAD" or ".TITLE", centred in line 3's length
  int separator;         // printed before every record but a page's first
  int firstRecord;       // record lines firstRecord..lastRecord
  int lastRecord;
  int firstFooter;  // footer lines firstFooter, firstFooter + 1
  int footerLines;  // kept free for the footer
  bool landscape;
};

// Loads the template (a missing one is told, and false answered) and runs
// the print dialog and the print over `table` as the caller filtered and
// ordered it. `values` gives the record lines' placeholders of the current
// row, with the running line number from 1; it runs once per printed row.
bool printList(const ListPrintForm& form, xb::Table& table, const std::filesystem::path& dataFolder,
               const QString& title, bool rangeChoice,
               const std::function<std::vector<TemplateValue>(int lineNo)>& values);
