// What the customer text-message selection decides apart from its window:
// the exclusion switch of one customer, and the filter its send hands to
// the sender (the marked customers that may receive messages, or all of
// them). Texts are CP949 bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

namespace sms {

// F8: SMS_NO of the current customer turned over, under the row guard. No
// current row does nothing (Ok). Fails with the engine's error (LockBusy
// when another PC holds the row), the row unchanged.
xb::Status toggleExcluded(xb::Table& customers);

// Customers that may receive messages: not excluded, mobile digits
// beginning "01" (the "=" of filters compares as far as "01" reaches).
std::string mayReceiveFilter();
// The marked customers among them.
std::string markedReceiversFilter(std::string_view token);

}  // namespace sms
