// Reception numbers (DRD30): the day's first number, the next one after the
// day's highest, and the claim of a number no live reception holds.
//
// Two PCs may propose the same number while their panels are open; only the
// claim, made under the reception table's lock right before the append,
// decides. Every call moves the cursor and leaves its order as it found it.
// REQUIRES: `drd` is a cursor on DRD.DBF without a filter.
#pragma once

#include <string>
#include <string_view>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

// "2026.12.10" -> "2612100001": the first number of a day.
std::string firstReceptionNumber(std::string_view date);
// "2026.12.10" -> "12-A100001": the first number of a day that a restore opens.
std::string firstRestoredNumber(std::string_view date);

// The number after the highest of `date` (tag DRD0430), whichever form that
// one has; the day's first number (restored form when `restored`) when the
// day holds none.
xb::Status proposeReceptionNumber(xb::Table& drd, std::string_view date, bool restored,
                                  std::string* number);

// `wanted` when no live reception holds it (tag DRD30, any date: restored
// receptions of earlier days keep their numbers), else the first free
// number after it. Blank `wanted` means "propose one for `date`".
// REQUIRES: the table lock of `drd`, held until the number is appended.
xb::Status claimReceptionNumber(xb::Table& drd, std::string_view date, std::string_view wanted,
                                std::string* number);
