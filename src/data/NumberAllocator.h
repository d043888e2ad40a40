// "Highest + 1" numbers (customer, shop, driver, reception, document and
// ledger-row numbers) taken under the table lock, so two PCs never take the
// same number.
//
// Number keys are text fields (width 10 as a rule), right-aligned, padded
// with blanks on the left, without leading zeros. The highest number is read
// through a tag whose key is exactly the field when the table has one (the
// last key that is a number), else by a scan; deleted rows do not count.
#pragma once

#include <string>
#include <string_view>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

// The next free number of `keyField`, padded on the left to the field's
// width, as it is stored. Clears the cursor's filter and scope for the look
// and puts the filter and order back; the current row is then unspecified.
// Fails with NotFound for an unknown field, InvalidArgument (Korean) when
// the number no longer fits the field, or the engine's error.
// REQUIRES: `t` holds its table lock (or exclusive use), so nobody appends
// between the look and the append.
xb::Status nextNumber(xb::Table& t, std::string_view keyField, std::string* number);

// Takes the table lock of `t` (waiting like Table::lockTable), appends a row
// with the next number in `keyField` (written into *number) and leaves it
// current and locked: the caller fills it, commit()s and unlock()s, which
// also releases the table lock. On failure nothing is appended and every
// lock of the cursor is released.
xb::Status appendNumbered(xb::Table& t, std::string_view keyField, std::string* number);

}  // namespace data
