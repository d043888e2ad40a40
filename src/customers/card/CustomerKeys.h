// The search keys the customer card derives from what the operator typed,
// and the row values a save writes into DRM and DRS. The incoming-call
// look-up seeks CID12/CID27, the quick search filters SLM12N, SLM27N, SLM03,
// SLM55, SLM56 and SLM66: a wrong key is a caller not recognised.
#pragma once

#include <string>

#include "customers/card/CustomerEntry.h"
#include "data/units/RowChange.h"

struct CustomerKeys {
  std::string slm03;   // last four digits of the vehicle
  std::string cid12;   // mobile digits when more than 6, else empty
  std::string slm12n;  // last four mobile digits when at least 4
  std::string cid27;   // telephone digits, likewise
  std::string slm27n;
  std::string slm18;  // user "@" site
  std::string slm55;  // name, vehicle, telephone, mobile without blanks and "-"
  std::string slm56;  // both position notes without blanks
  std::string slm66;  // both address lines without blanks, ASCII upper-cased
};

CustomerKeys deriveKeys(const CustomerEntry& e);

// Every DRM field of the card with its derived keys; SLM05 only when
// `withNumber` (a new row).
data::RowChange customerChange(const CustomerEntry& e, bool withNumber);
// Every DRS field of the card: the copies of the customer block, the
// referrer and the counters; SLM05 only when `withNumber`.
data::RowChange statsChange(const CustomerEntry& e, const CustomerStats& s, bool withNumber);
