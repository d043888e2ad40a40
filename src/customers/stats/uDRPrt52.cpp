// The top customer list print.
#include "customers/stats/uDRPrt52.h"

#include "common/xModuleText.h"
#include "customers/registers/ListPrint.h"
#include "customers/stats/uDRPrt53.h"
#include "platform/table/Table.h"

namespace {

// The dormant list's layout roles, in its own template.
constexpr ListPrintForm kTopForm = {"DRPrt#52.txt", "DRPRT#52", 12, 7, ".TITLE", 7, 8, 9, 10, 10,
                                    false};

}  // namespace

void TDRPrt52::PrintTopCustomers(const QString& title, bool rangeChoice) {
  // The lambda receives only the line number and reads everything else from the cursor's current
  // row, so it depends on the cursor standing on the record being printed.
  printList(kTopForm, statistics_, dataFolder_, title, rangeChoice, [this](int lineNo) {
    std::vector<TemplateValue> v = statsRecordValues(statistics_, lineNo);
    // These four come on top of the values shared with the dormant list; the mask has places for
    // eight digits with thousands separators.
    for (const char* f : {"DRS04", "DRS05", "DRS09", "DRS10"})
      v.push_back({std::string(".") + f,
                   NumberMaskFormat(std::to_string(statistics_.getInt(f)), "99,999,999")});
    return v;
  });
}
