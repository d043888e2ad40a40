// Deleting a customer: its card row, its statistics row, one change-log
// row, and its closed trips, which the card unlinks (their customer number
// blanked, the trips stay for the sales reports) and the all-customers list
// deletes. One unit of work: all of it or none.
#pragma once

#include <QDateTime>
#include <cstdint>

#include "platform/table/Status.h"

struct CardTables;

enum class TripHandling { Unlink, Delete };

// Deletes the customer on DRM row `recNo`, whose number the card showed as
// `shownNumber`. A row deleted or renumbered meanwhile is reported
// (NotFound) and nothing is written. A row with a blank number loses only
// its DRM row: trips, statistics and change log are keyed on the number.
// Referred customers keep their referrer and points.
// REQUIRES: `recNo` is a row of t.drm (the caller has a current row).
xb::Status deleteCustomer(CardTables& t, uint32_t recNo, const std::string& shownNumber,
                          TripHandling trips, const QDateTime& now);
