// Reception numbers (DRD30): the day's first number, the next one after the
// day's highest, and the claim of a number no open reception and no closed
// trip (DRH30) holds: closing tells a trip by its date and number, so a
// number is never given twice.
//
// Two PCs may propose the same number while their panels are open; only the
// claim, made under the reception table's lock right before the append,
// decides (a closed trip gets its number only from a reception closing
// removes under its lock). Every call moves the cursors and leaves their
// orders as it found them.
// REQUIRES: the cursors of `t` without a filter.
#pragma once

#include <string>
#include <string_view>

#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Status.h"

// "2026.12.10" -> "2612100001": the first number of a day.
std::string firstReceptionNumber(std::string_view date);
// "2026.12.10" -> "12-A100001": the first number of a day that a restore opens.
std::string firstRestoredNumber(std::string_view date);

// The number after the highest of `date` among its open receptions and
// closed trips, whichever form that one has; the day's first number
// (restored form when `restored`) when the day holds none.
xb::Status proposeReceptionNumber(ReceptionTables& t, std::string_view date, bool restored,
                                  std::string* number);

// `wanted` when no live reception holds it (tag DRD30, any date: restored
// receptions of earlier days keep their numbers) and no closed trip of
// `date` or of `rowDate` (the date of a restored row) holds it, nor, for a
// number whose form names another day ("2612120001" was made on
// 2026.12.12) or none ("A-17"), a closed trip of any day (every closed
// trip is read, once for the number and those after it: 30-60 ms a
// million), else the first free number after it. Blank `wanted` means "propose one for `date`".
// REQUIRES: the table lock of `t.drd`, held until the number is appended.
xb::Status claimReceptionNumber(ReceptionTables& t, std::string_view date, std::string_view wanted,
                                std::string* number, std::string_view rowDate = {});
