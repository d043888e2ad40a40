// Running balances (SLB13) of the cash and deposit books, rebuilt from the
// rows so that they always equal what the rows add up to.
//
// Every rebuild walks the table in order 1 (date, then entry order) with no
// filter, whatever order, filter and row the window shows; the cursor's
// order, filter and row are put back afterwards. Balances are summed in 64
// bits and every new balance is checked against the width of SLB13 before
// the first one is written; only balances that differ are written.
//
// REQUIRES: the caller holds table.lockTable() (or exclusive use), so that
// no other PC writes between the walk and the writes. The functions never
// take or release that lock.
#pragma once

#include <set>
#include <string>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace books {

// How the deposit book chains its balances (SLBANK.INI [SET] BANKSTAT).
enum class BalanceChain {
  Overall,  // one running balance across every bank
  PerBank   // each bank key (SLB03 as stored) runs its own balance
};

// Rebuilds every balance of the open cash month from 0 at its first row.
// Fails with InvalidArgument, writing nothing, when a balance would not fit
// SLB13; with the engine's error when a write fails (the rows before it
// hold their new balances, the rest their old ones).
xb::Status rebuildCashBalances(xb::Table& month);

// Rebuilds the deposit book's balances. PerBank: only the banks in `banks`
// (SLB03 as stored, 18 characters), every bank when `banks` is empty.
// Overall: every row. Failures as rebuildCashBalances.
xb::Status rebuildDepositBalances(xb::Table& book, BalanceChain chain,
                                  const std::set<std::string>& banks = {});

// The largest and smallest whole number a field of `width` digits holds
// (a minus sign takes one digit).
int64_t widestNumber(int width);
int64_t narrowestNumber(int width);

}  // namespace books
