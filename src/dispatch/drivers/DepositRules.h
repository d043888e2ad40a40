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

// The deposit list's filters over DRH.DBF: the period's trips not
// cancelled, with a driver; `driver` (CP949, as the picker returns it) set
// limits them to that driver's trips, the name taken literally.
std::string depositBaseFilter(std::string_view date, int span, bool months);
std::string depositListFilter(std::string_view baseFilter, std::string_view driver);

// One trip's deposit as the list's cursor holds it.
struct DepositRow {
  uint32_t recNo = 0;
  std::string number;  // DRH30, to find the same trip again
  std::string date;    // DRH04
};
DepositRow depositRowOf(const xb::Table& drh);

// Saves `amount` and `dateText` (blank or a valid date; see
// depositDateToStore) into the trip `row`. A trip without a date is not
// saved (ok, nothing written). Refused, writing nothing, for a bad date,
// an amount beyond DRH14's width (kDepositTooLargeMessage), or a trip
// deleted or renumbered meanwhile (kDepositTripGoneMessage).
xb::Status saveDeposit(xb::Table& drh, const DepositRow& row, int64_t amount,
                       std::string_view dateText);
// Space's one-key settlement: the trip has an amount and no date yet, and
// gets `date`; *stamped false (nothing written) when it does not qualify.
xb::Status stampDeposit(xb::Table& drh, const DepositRow& row, std::string_view date,
                        bool* stamped);
// From the row after the current one, the first trip not cancelled whose
// deposit is 0 or not dated; the table is left on it (true) or back on the
// row it was on (false).
bool nextOpenDeposit(xb::Table& drh);
// The rows of the list from its first to its end: count and DRH14 sum; the
// table is left at its end.
void depositTotals(xb::Table& drh, int64_t* count, int64_t* sum);

// The fare-to-deposit editor: at least ten rows in SLWITH.DBF (blank rows
// appended and committed), then `rows` (fare and deposit texts, CP949) as
// the digits of each into SLCOM12 and SLCOM13 of the first ten rows.
xb::Status ensureFareDepositRows(xb::Table& slwith);
using FareDepositText = std::pair<std::string, std::string>;
xb::Status saveFareDepositTable(xb::Table& slwith, const std::vector<FareDepositText>& rows);

extern const char* const kDepositTooLargeMessage;
extern const char* const kDepositTripGoneMessage;
