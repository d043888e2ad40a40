// The selection marks of the partner-shop lists beyond the common toggle:
// the label list's Enter, which selects only shops that receive mail, and
// the marking of every shop a condition filter passes.
#pragma once

#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Enter in the label list: a shop whose mail choice SLM39 is above "0"
// toggles between `token` and blank; any other shop is cleared (it could
// not be mailed). Written under the row guard, then the next row. No
// current row does nothing.
xb::Status toggleMailMark(xb::Table& table, std::string_view token);

// Marks with `token` every row of `table` that `filter` passes, in natural
// order, counting them into *count. A filter the engine refuses fails
// before anything is marked; a row that cannot be written stops the run,
// *count saying how many were marked. The filter is cleared and the row
// the table stood on is taken up again either way.
xb::Status markShopsPassing(xb::Table& table, const std::string& filter, std::string_view token,
                            int* count);
