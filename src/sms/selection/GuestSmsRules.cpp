// The customer selection's rules.
#include "sms/selection/GuestSmsRules.h"

#include "customers/selection/SelectionMark.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace sms {

// Turns a customer's exclusion flag over inside a row edit and builds the filter texts that decide
// who receives. An early return leaves the edit uncommitted.
xb::Status toggleExcluded(xb::Table& customers) {
  if (customers.eof() || customers.bof() || customers.deleted()) return xb::Status::ok();
  xb::RowEdit edit(customers);
  if (!edit.ok()) return edit.status();
  if (xb::Status s = customers.setBool("SMS_NO", !customers.getBool("SMS_NO")); !s) return s;
  return edit.commit();
}

std::string mayReceiveFilter() { return "(.NOT. SMS_NO) .and. (CID12 = \"01\")"; }

// Both conditions must hold, so a marked but excluded customer stays out.
std::string markedReceiversFilter(std::string_view token) {
  return selectedFilter(token) + " .and. " + mayReceiveFilter();
}

}  // namespace sms
