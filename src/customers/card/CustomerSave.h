// Saving the customer card: the DRM row with its derived keys, the DRS
// statistics row and one change-log row, in one unit of work.
//
// A new customer's number is checked and the row appended under DRM's
// table lock, so two PCs never save two customers under one number. A
// change re-reads the row under its lock and writes only what the operator
// changed since the card was drawn: a trip closed or a call counted on
// another PC meanwhile keeps its counters, and a card deleted or renumbered
// meanwhile is reported and nothing is written.
#pragma once

#include <QDateTime>
#include <cstdint>

#include "customers/CardSaveResult.h"
#include "customers/card/CustomerEntry.h"

struct CardTables;

// Checks the card's counters against their DRS fields, naming the first
// that does not fit.
xb::Status checkStatsFit(const CardTables& t, const CustomerStats& s);

// Saves `entry` as a new customer. With `allocate` the number is the next
// free one (highest + 1) taken under the lock, else `entry.number`, which
// must be neither blank nor taken (else NumberTaken). The tables stay
// positioned on the new DRM row; the DRM order is kept.
SaveResult saveNewCustomer(CardTables& t, CustomerEntry entry, const CustomerStats& stats,
                           bool allocate, const QDateTime& now);

// Saves the changes of the customer on DRM row `recNo`: every field and
// counter whose edited value differs from the one shown goes over the row
// as re-read under the lock; the derived keys follow the merged row. A card
// whose number is blank is saved without its statistics row and change log.
SaveResult saveChangedCustomer(CardTables& t, uint32_t recNo, const CustomerEntry& shown,
                               const CustomerStats& shownStats, const CustomerEntry& edited,
                               const CustomerStats& editedStats, const QDateTime& now);
