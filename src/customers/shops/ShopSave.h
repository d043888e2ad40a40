// Saving and deleting a partner shop: the SLC row with its derived keys and
// one change-log row, in one unit of work, so neither is ever written
// without the other and a failure leaves no blank shop behind.
//
// A new shop's number is checked and the row appended under SLC's table
// lock, so two PCs never save two shops under one number. A change re-reads
// the row under its lock: a shop deleted or renumbered meanwhile is reported
// and nothing is written; otherwise the card's own fields go over the row
// (the last writer's card wins) and every other field (the selection mark
// SLM99, fields the card does not show) keeps what the row holds now.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <string>

#include "customers/CardSaveResult.h"
#include "customers/shops/ShopEntry.h"

struct ShopTables;

// Checks every whole number of `e` against its SLC field, naming the first
// that does not fit.
xb::Status checkShopFits(const ShopTables& t, const ShopEntry& e);

// Saves `entry` as a new shop. With `allocate` the number is the next free
// one (highest + 1) taken under the lock, else `entry.number`, which must be
// neither blank nor held by a live row (else NumberTaken). The cursor stays
// on the new row, in the order it had.
SaveResult saveNewShop(ShopTables& t, ShopEntry entry, bool allocate, const QDateTime& now);

// Saves `edited` over the shop on SLC row `recNo`, which the card showed
// under the number `shownNumber`.
SaveResult saveChangedShop(ShopTables& t, uint32_t recNo, const std::string& shownNumber,
                           const ShopEntry& edited, const QDateTime& now);

// Deletes the shop on row `recNo` shown as `shownNumber`, with its change-log
// row ("삭제"). A row deleted or renumbered meanwhile is reported (NotFound)
// and nothing is written. Trips, ledger, pictures and details stay.
xb::Status deleteShop(ShopTables& t, uint32_t recNo, const std::string& shownNumber,
                      const QDateTime& now);
