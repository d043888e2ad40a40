// The cash ledger of one owner (a customer "<number>M" or a shop
// "<number>C" in SLLST01): its entries in date order and their running
// balance. Every save and deletion holds SLLST's table lock over the write
// and the recalculation, so two PCs writing entries of one owner never
// interleave their balances.
#pragma once

#include <cstdint>
#include <string>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

struct LedgerEntry {
  std::string date;         // SLLST02 "YYYY.MM.DD"
  std::string description;  // SLLST03
  std::string remarks;      // SLLST09
  int64_t price = 0;        // SLLST04
  int64_t onAccount = 0;    // SLLST05
  int64_t payment = 0;      // SLLST06
};

// The owner key of a customer: its stored number (width 10) and "M".
std::string customerLedgerKey(const std::string& storedNumber);

// Scopes `sllst` to the owner's entries in key order (date, then time;
// entries made in the window carry "99:99:99", so one day's entries keep
// the order they were made in).
void showOwner(xb::Table& sllst, const std::string& ownerKey);

LedgerEntry readEntry(const xb::Table& sllst);

// Saves `entry` as a new entry of the owner (recNo 0) or over entry
// `recNo`, then recalculates the owner's balances; leaves `sllst` on the
// saved entry. The amounts are checked against their fields before any
// write; an entry deleted or moved to another owner meanwhile is reported
// and nothing is written.
xb::Status saveLedgerEntry(xb::Table& sllst, const std::string& ownerKey, uint32_t recNo,
                           const LedgerEntry& entry);

// Deletes entry `recNo` of the owner and recalculates the balances.
xb::Status deleteLedgerEntry(xb::Table& sllst, const std::string& ownerKey, uint32_t recNo);

// RecalcBalances: over the owner's entries in key order, the first entry's
// balance is its amount on account; each later one adds its amount on
// account and takes off its payment when it has no price. Every balance is
// checked against SLLST07 before the first is written; only changed
// balances are written. REQUIRES: `sllst` holds its table lock.
xb::Status recalcBalances(xb::Table& sllst, const std::string& ownerKey);
