// The rows the card lists beside a customer: the closed trips (by customer
// number, or by either telephone's digits) and the customers it referred.
// Collected through the DRH01, CID12 and DRS01 tags, so the cost follows
// the customer's own rows, not the size of the tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// Record numbers of the trips of `drh` whose DRH01 is `number` (stored form;
// a blank number adds none) or whose CID12 is the digits of `mobile` or of
// `phone` when those have more than 3 digits; ascending, so the newest trip
// comes last. Leaves `drh` in its DRH01 order without scope or filter.
xb::Status collectTrips(xb::Table& drh, const std::string& number, const std::string& mobile,
                        const std::string& phone, std::vector<uint32_t>* records);

// Record numbers of the statistics rows whose referrer DRS01 is `number`
// (none for a blank number), in DRS01 order, and the sum of their trip
// counts DRS07. Leaves `drs` in its SLM05 order without scope.
xb::Status collectReferrals(xb::Table& drs, const std::string& number,
                            std::vector<uint32_t>* records, int64_t* tripSum);
