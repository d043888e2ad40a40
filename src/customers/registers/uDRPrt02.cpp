// The customer register print.
#include "customers/registers/uDRPrt02.h"

#include <string>
#include <vector>

#include "customers/registers/ListPrint.h"
#include "customers/registers/RegisterPrint.h"
#include "platform/MessageBoxes.h"

namespace {

// Lines 0-5 page header, 6 separator, 7 record, 8-9 page footer.
constexpr ListPrintForm kRegisterForm = {
    "DRPRT#02.txt", "DRPRT#02", 12, 6, ".HEAD", 6, 7, 7, 8, 12, true};

}  // namespace

// The mobile numbers are gathered inside the record callback, as each line's values are built, so
// the list follows what was printed and not the whole cursor. It can be written only after
// printList returns, when the last record has added its number.
void TDRPrt02::PrintCustomerRegister(const QString& title, bool rangeChoice) {
  std::vector<std::string> mobiles = newMobileList();
  const bool printed =
      printList(kRegisterForm, customers_, dataFolder_, title, rangeChoice, [&](int lineNo) {
        addMobileNumbers(customers_, &mobiles);
        return registerRecordValues(customers_, statistics_, lineNo);
      });
  if (!printed) return;
  if (xb::Status s = writeMobileList(dataFolder_ / "LOG", mobiles); !s) ShowError(s.message());
}
