// Cash months and deposit books in a temporary data folder, and the balances
// a rebuild from their rows would give.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/table/Table.h"

namespace bookfixture {

// Creates the cash template COIN\SLCOIN.DBF and opens month `yyyymm`.
void openCashMonth(const std::filesystem::path& folder, xb::Table& month,
                   const std::string& yyyymm = "202405");
// Creates SLBANK.DBF when missing and opens it.
void openDepositBook(const std::filesystem::path& folder, xb::Table& book);

// recNo -> SLB13 as stored, for every live row.
std::map<uint32_t, int64_t> storedBalances(xb::Table& table);
// recNo -> the balance a rebuild gives: order 1 (date, then entry order),
// one chain, or one per bank key when `perBank`.
std::map<uint32_t, int64_t> rebuiltBalances(xb::Table& table, bool perBank);

}  // namespace bookfixture
