// The driver deposit's rules as plain functions: the period filter of the
// deposit list, the proposal of the entry dialog and the date it stores.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

// The list's period: closed trips dated from `date` ("YYYY.MM.DD") moved
// back by `span` days, or calendar months when `months` (a day past the
// target month's end becomes its last day), up to `date`, both ends
// counted: (DRH04 >= "from" .and. DRH04 <= "date"). Empty for a bad date.
std::string dateRangeFilter(std::string_view date, int span, bool months);

// A fare and the deposit it asks (the fare-to-deposit table).
using FareDeposit = std::pair<int64_t, int64_t>;
// The first ten rows of SLWITH.DBF: SLCOM12 fare, SLCOM13 deposit.
std::vector<FareDeposit> fareDepositTable(xb::Table& slwith);

// What a deposit rule proposes.
struct DepositTerms {
  std::string type = "1";                // DRS_D14TYPE
  int64_t percent = 10;                  // DRS_D14VAL (rule "2")
  std::vector<FareDeposit> fareTable;    // rule "3"
  std::optional<int64_t> driverPercent;  // DRN40 of the trip's driver (rule "4")
};
// The proposed deposit of `fare`, none for no fare or when the rule finds
// none: "1" the fare, "2" the setting's percentage (above 0), "3" the first
// table row of exactly that fare, "4" the driver's percentage.
std::optional<int64_t> proposeDeposit(const DepositTerms& terms, int64_t fare);

// The deposit date as DRH16 stores it: blank for a blank date or the empty
// mask, the date for a valid "YYYY.MM.DD". Anything else is refused with
// kBadDepositDateMessage.
xb::Status depositDateToStore(std::string_view text, std::string* stored);

extern const char* const kBadDepositDateMessage;
