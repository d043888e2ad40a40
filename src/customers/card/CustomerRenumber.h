// Giving a customer a new number: his card, statistics row, closed and open
// trips move to the number in one unit of work, with one change-log row.
// His cash-ledger rows, his JPEG picture and the referrer numbers (DRS01)
// of the customers he recommended keep the old number.
#pragma once

#include <QDateTime>
#include <filesystem>

#include "customers/RenumberRequest.h"
#include "platform/table/Status.h"

// Opens its own handles of DRM, DRS, DRH, DRD and SLEVENT in `dataFolder`,
// then, under DRM's table lock and a lock on every row to be carried:
// checks the card still holds the old number, that the new number is still
// free (another PC may have taken it since the dialog), and that no trip or
// statistics row of the old number appeared after the rows were gathered;
// then writes every row and the log row, and commits. Afterwards the legacy
// picture IMAGE/M<old>.OLE is renamed to M<new>.OLE (silently passed over).
//
// Fails, changing nothing, with a Korean message: a blank old or new number
// (a blank seek would gather every orphaned trip, whose number the card's
// delete blanked), a card gone or renumbered meanwhile, a taken new number,
// a table that does not open, a row another PC holds (LockBusy).
xb::Status renumberCustomer(const std::filesystem::path& dataFolder, const RenumberRequest& request,
                            const QDateTime& now = QDateTime::currentDateTime());
