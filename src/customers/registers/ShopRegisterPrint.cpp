// The partner-shop register prints.
#include "customers/registers/ShopRegisterPrint.h"

#include <QDate>
#include <functional>

#include "common/AppContext.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/table/Table.h"
#include "print/xDBReport.h"

namespace {

// Turns the rows of a shop table into printed pages by filling the numbered lines of a text
// template. PrintShopRegister reads the saved layout code and creates the matching print object,
// whose Execute hands a RegisterLayout to runShopRegister; that loads the template, hangs
// callbacks on a TxDBReport and runs it. The record callback gets its placeholder values through
// the layout's function pointer, so both layouts share one print loop.
std::filesystem::path formFile(const std::filesystem::path& programLog) {
  return programLog / "SLFORM.INI";
}

// One layout: its template and the numbers (as the template counts them,
// from 1) of its bands.
struct RegisterLayout {
  const char* file;
  const char* formId;
  int loaded;       // lines loaded
  int headerLast;   // lines 1..headerLast head each page
  int separator;    // printed between two shops of a page; 0 for none
  int recordFirst;  // the shop's lines
  int recordLast;
  int footerFirst;  // the page's foot
  int footerLast;
  std::vector<TemplateValue> (*values)(const xb::Table&, int);
};

constexpr RegisterLayout kShopList{"SLPRT#C0.TXT", "SLPRT#C0", 12, 6, 7, 8, 9, 10, 11,
                                   shopListValues};
// Six lines a shop (11-16) under a ten-line head; separator 0 means that shops follow one another
// directly.
constexpr RegisterLayout kShopCards{"SLPRT#C1.TXT", "SLPRT#C1", 19, 10, 0, 11, 16, 17, 17,
                                    shopCardValues};

void runShopRegister(const RegisterLayout& layout, xb::Table& table,
                     const std::filesystem::path& dataFolder, bool rangeChoice,
                     const QString& title) {
  std::vector<std::string> lines;
  if (!LoadTemplate(dataFolder, layout.file, lines, layout.loaded - 1)) return;
  // Maps the layout's 1-based numbers onto the vector without a range check, so a layout may name
  // just lines that were loaded; 0 must not get here.
  auto line = [&lines](int number) -> const std::string& { return lines[number - 1]; };
  TxDBReport report;
  report.Prepare(title, layout.formId, 10, table, dataFolder);
  report.RangeChoice = rangeChoice;
  int page = 1, seq = 0;
  bool firstOfPage = true;
  auto next = [&report](const std::string& text) {
    report.PrtOn->PrintLine(report.PrtOn->CurrentLine + 1, 1, text);
  };
  // Restarts both counters whenever the report begins, so numbering does not run on from an
  // earlier pass.
  report.OnReportBegin = [&] {
    page = 1;
    seq = 0;
  };
  report.OnPageHeader = [&] {
    const int width = std::max(int(line(1).size()) - 4, 0);
    const std::vector<TemplateValue> values = {
        {".TITLE", CenterText(cp949::fromQStringLossy(title), width)},
        {".DATE", QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString()},
        {".PG", PadInt(page, 3, ' ')}};
    for (int i = 1; i <= layout.headerLast; ++i)
      report.PrtOn->PrintLine(i, 1, FillTemplateLine(line(i), values));
    ++page;
    firstOfPage = true;
  };
  report.OnRecord = [&] {
    ++seq;
    const std::vector<TemplateValue> values = layout.values(table, seq);
    // The separator goes before a shop, not after it, so none is left hanging above the page foot;
    // the header callback sets firstOfPage again for the next page.
    if (layout.separator && !firstOfPage) next(line(layout.separator));
    firstOfPage = false;
    for (int i = layout.recordFirst; i <= layout.recordLast; ++i)
      next(FillTemplateLine(line(i), values));
  };
  report.OnPageFooter = [&] {
    for (int i = layout.footerFirst; i <= layout.footerLast; ++i) next(line(i));
  };
  // The callbacks hold references to this function's locals, so the whole run has to take place
  // inside this call.
  report.Execute();
}

// Strips spaces at both ends, no other blanks: "  AB " has first 2 and last 3, giving length 2.
// Text of spaces alone gives an empty string.
std::string registerTrim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ShopRegisterForm readShopRegisterForm(const std::filesystem::path& programLog) {
  std::error_code ignored;
  // The error_code overload keeps a folder that cannot be created from throwing; the reads below
  // name their own defaults.
  std::filesystem::create_directories(programLog, ignored);
  const IniFile ini(formFile(programLog));
  return {ini.readString("CORPREP", "REP_FORM", "0"), ini.readString("CORPREP", "REP_NAME", "")};
}

std::string ReadShopForm(const std::filesystem::path& programLog) {
  return readShopRegisterForm(programLog).form;
}

bool writeShopRegisterForm(const std::filesystem::path& programLog, bool cards) {
  return IniFile(formFile(programLog))
      .writeStrings({{"CORPREP", "REP_FORM", cards ? "1" : "0"},
                     {"CORPREP", "REP_NAME", cards ? kShopCards.file : kShopList.file}});
}

std::vector<TemplateValue> shopListValues(const xb::Table& slc, int seq) {
  std::vector<TemplateValue> values = {{".SEQ", PadInt(seq, 4, ' ')}};
  for (const char* field : {"SLM01", "SLM05", "SLM27", "SLM28", "SLC08", "SLC11"})
    values.push_back({std::string(".") + field, slc.getString(field)});
  values.push_back(
      {".JUSO", registerTrim(slc.getString("SLM22")) + registerTrim(slc.getString("SLM23"))});
  return values;
}

std::vector<TemplateValue> shopCardValues(const xb::Table& slc, int seq) {
  std::vector<TemplateValue> values = {{".SLM05", registerTrim(slc.getString("SLM05"))}};
  for (const char* field : {"SLM07", "SLM01", "SLC08", "SLC06", "SLC18", "SLC19", "SLC09", "SLC12",
                            "SLC11", "SLC13", "SLC14", "SLC15", "SLM21", "SLM22", "SLM23", "SLM27",
                            "SLM28", "SLM31", "SLM32", "SLM33", "SLM34", "SLM35", "SLM04", "SLC41",
                            "SLC42", "SLC43", "SLC44", "SLC16", "SLC17", "SLM12", "SLM13"})
    values.push_back({std::string(".") + field, slc.getString(field)});
  // The postcode goes in as read while both address parts are trimmed: "12345", "A  " and "7 "
  // become "12345 A 7". Blank parts still leave their joining spaces.
  auto address = [&slc](const char* zip, const char* a, const char* b) {
    return slc.getString(zip) + " " + registerTrim(slc.getString(a)) + " " +
           registerTrim(slc.getString(b));
  };
  values.push_back({".ADDR1", address("SLM21", "SLM22", "SLM23")});
  values.push_back({".ADDR2", address("SLM31", "SLM32", "SLM33")});
  values.push_back({".SEQ", PadInt(seq, 4, ' ')});
  return values;
}

void ShopRegisterPrint::Execute(const QString& title) {
  runShopRegister(cards_ ? kShopCards : kShopList, table_, dataFolder_, rangeChoice_, title);
}

bool PrintShopRegister(const AppContext& context, bool rangeChoice, xb::Table& table) {
  const std::string form = ReadShopForm(context.programLogFolder());
  const QString title = QStringLiteral("업체명부");
  // The code is compared as text and read once, so at most one of the two prints runs.
  if (form == "0") TSLPrtC0(table, context.dataFolder(), rangeChoice).Execute(title);
  if (form == "1") TSLPrtC1(table, context.dataFolder(), rangeChoice).Execute(title);
  return true;
}
