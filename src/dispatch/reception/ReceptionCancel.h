// Cancel and restore of a reception (F3): the reception, the driver's month
// row and the day counters in one unit of work, each checked under its lock.
#pragma once

#include <string>
#include <string_view>

#include "dispatch/reception/ReceptionSave.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Status.h"

// Cancels `loaded` with `reason` (not blank). A reception with a driver
// gives its trip, fare and extra fare back on the day it was posted to:
// the date DRD45 holds (yyyymmdd), none when it holds -1, its own date when
// it holds 0 (rows from before assignment recorded the day). Its date's
// counts move from waiting or driving to cancelled.
// Fails, writing nothing, for a blank reason, a reception deleted (closed
// elsewhere), changed in date or number, or cancelled meanwhile.
xb::Status cancelReception(ReceptionTables& t, const LoadedReception& loaded,
                           std::string_view reason);

// Restores the cancelled `loaded` to a waiting reception of `operatingDate`'s
// numbering (the next number, or "MM-ADD0001" on a day without one; the
// number is claimed under the table lock) with reception time `nowHHMM`,
// no driver and no instruction mark; its own date's counts move from
// cancelled to waiting. *newNumber is the number it got.
xb::Status restoreReception(ReceptionTables& t, const LoadedReception& loaded,
                            std::string_view operatingDate, std::string_view nowHHMM,
                            std::string* newNumber);

extern const char* const kNoReasonMessage;
extern const char* const kAlreadyCancelledMessage;
extern const char* const kNotCancelledMessage;
