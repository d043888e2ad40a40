// The dormant customer list print.
#include "customers/stats/uDRPrt53.h"

#include "common/xModuleText.h"
#include "customers/registers/ListPrint.h"
#include "platform/table/Table.h"

namespace {

// Lines 0-6 page header, 7 separator, 8-9 record, 10-11 page footer.
constexpr ListPrintForm kDormantForm = {
    "DRPrt#53.txt", "DRPRT#53", 12, 7, ".TITLE", 7, 8, 9, 10, 10, false};

}  // namespace

// Each placeholder is the field's name with a leading dot, the form the template lines must use.
// Line number 7 gives three blanks and 7, which keeps the column aligned up to 9999. The
// top-customer print appends to this list, so a change here shows in both prints.
std::vector<TemplateValue> statsRecordValues(const xb::Table& drs, int lineNo) {
  std::vector<TemplateValue> v = {{".SEQ", PadInt(lineNo, 4, ' ')},
                                  {".SLM05", TrimStr(drs.getString("SLM05"))}};
  for (const char* f :
       {"SLM01", "SLM02", "SLM04", "SLM07", "SLM12", "SLM21", "SLM22", "SLM23", "SLM27"})
    v.push_back({std::string(".") + f, drs.getString(f)});
  return v;
}

void TDRPrt53::PrintDormantCustomers(const QString& title, bool rangeChoice) {
  printList(kDormantForm, statistics_, dataFolder_, title, rangeChoice,
            [this](int lineNo) { return statsRecordValues(statistics_, lineNo); });
}
